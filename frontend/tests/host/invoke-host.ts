// A HostBridge for Node that runs each command through the host's `invoke` harness (the same command
// table as the window): channel messages are delivered to the page's Channel objects in order, the
// answer resolves the call and an error rejects it with the host's text. Facilities of the window
// shell that the harness does not carry are answered by `local`.

import { spawn } from "node:child_process";
import { channelById } from "../../bridge/channel";
import type { CommandArgs, HostBridge } from "../../bridge/types";

type HarnessLine = { channel: number; message: unknown } | { ok: unknown } | { error: string };
export type LocalHandler = (args: CommandArgs) => unknown;

export class InvokeHost implements HostBridge {
  readonly calls: { name: string; args: CommandArgs }[] = [];

  constructor(
    private readonly harness: string,
    private readonly local: Record<string, LocalHandler> = {},
    private readonly env: NodeJS.ProcessEnv = process.env,
  ) {}

  async invoke<T>(name: string, args: CommandArgs = {}): Promise<T> {
    this.calls.push({ name, args });
    const local = this.local[name];
    if (local) return (await local(args)) as T;
    return this.run(name, JSON.stringify(args)) as Promise<T>;
  }

  listen(): () => void {
    return () => {};
  }

  private run(name: string, json: string): Promise<unknown> {
    return new Promise((resolve, reject) => {
      const child = spawn(this.harness, [name, json], { env: this.env, stdio: ["ignore", "pipe", "pipe"] });
      let pending = "";
      let stderr = "";
      let settled = false;
      const handle = (line: HarnessLine) => {
        if ("channel" in line) channelById(line.channel)?.deliver(line.message);
        else if ("ok" in line) (settled = true), resolve(line.ok);
        else (settled = true), reject(line.error);
      };
      child.stdout.setEncoding("utf8").on("data", (chunk: string) => {
        pending += chunk;
        for (let end = pending.indexOf("\n"); end >= 0; end = pending.indexOf("\n")) {
          const line = pending.slice(0, end);
          pending = pending.slice(end + 1);
          if (line.trim() !== "") handle(JSON.parse(line) as HarnessLine);
        }
      });
      child.stderr.setEncoding("utf8").on("data", (chunk: string) => (stderr += chunk));
      child.on("error", reject);
      child.on("close", (code) => {
        if (!settled) reject(new Error(`invoke ${name} ended with status ${code} and no answer: ${stderr}`));
      });
    });
  }
}

import { Channel } from "./channel";
import type { Arch, Os, PlatformGlobals } from "./platform";
import type { CommandArgs, HostBridge } from "./types";

export type FakeHandler = (args: CommandArgs) => unknown | Promise<unknown>;

export interface FakeCall {
  name: string;
  args: CommandArgs;
}

/**
 * An in-memory host with the same surface as the real bridge, for front-end tests. Handlers answer
 * by returning (or resolving) a value and fail by throwing (or rejecting) with the error text.
 * Channel arguments arrive as Channel objects; a handler sends on one with channel.deliver(message).
 */
export class FakeHost implements HostBridge {
  readonly calls: FakeCall[] = [];
  private readonly handlers = new Map<string, FakeHandler>();
  private readonly listeners = new Map<string, Set<(payload: unknown) => void>>();

  on(name: string, handler: FakeHandler): this {
    this.handlers.set(name, handler);
    return this;
  }

  callsOf(name: string): CommandArgs[] {
    return this.calls.filter((c) => c.name === name).map((c) => c.args);
  }

  async invoke<T>(name: string, args: CommandArgs = {}): Promise<T> {
    this.calls.push({ name, args });
    const handler = this.handlers.get(name);
    if (!handler) throw `Command ${name} not found`;
    return (await handler(args)) as T;
  }

  listen(event: string, handler: (payload: unknown) => void): () => void {
    let set = this.listeners.get(event);
    if (!set) this.listeners.set(event, (set = new Set()));
    set.add(handler);
    return () => set!.delete(handler);
  }

  emit(event: string, payload: unknown = null): void {
    for (const handler of this.listeners.get(event) ?? []) handler(payload);
  }
}

export function isChannel(value: unknown): value is Channel<unknown> {
  return value instanceof Channel;
}

/**
 * Defines the platform values on `globals` as the real host's start-up script does (macOS on x64,
 * src/lib/page/page_contract.hpp), or for another platform a test names. Like the host, do it before
 * the page reads them.
 */
export function defineFakePlatform(
  { os = "mac", arch = "x64" }: { os?: Os; arch?: Arch } = {},
  globals: PlatformGlobals = globalThis as PlatformGlobals,
): void {
  Object.assign(globals, {
    os,
    arch,
    byOs: function byOs<T>(win: T, mac: T): T {
      return os === "win" ? win : mac;
    },
    byArch: function byArch<T>(x64: T, arm64: T): T {
      return arch === "arm64" ? arm64 : x64;
    },
  });
}

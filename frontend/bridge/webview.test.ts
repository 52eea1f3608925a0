import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Channel } from "./channel";
import { createWebViewBridge } from "./webview";

// The page side of the window's protocol, against a stand-in for the web view's message handler.
describe("web view bridge", () => {
  let posted: { id: string; cmd: string; args: unknown }[];
  beforeEach(() => {
    posted = [];
    vi.stubGlobal("window", {
      webkit: { messageHandlers: { host: { postMessage: (text: string) => posted.push(JSON.parse(text)) } } },
    });
  });
  afterEach(() => vi.unstubAllGlobals());

  it("resolves and rejects calls by id; answers for other ids change nothing", async () => {
    const bridge = createWebViewBridge();
    const first = bridge.invoke("app.version");
    const second = bridge.invoke("nope", { a: 1 });
    expect(posted.map((p) => [p.cmd, p.args])).toEqual([["app.version", {}], ["nope", { a: 1 }]]);
    window.__hostReceive!([
      { kind: "answer", id: "stale-1", ok: true, value: "from an earlier page" },
      { kind: "answer", id: posted[1].id, ok: false, error: "Command nope not found" },
      { kind: "answer", id: posted[0].id, ok: true, value: "0.1.12" },
    ]);
    await expect(first).resolves.toBe("0.1.12");
    await expect(second).rejects.toBe("Command nope not found");
  });

  it("gives every page load its own call ids and channel ids", () => {
    createWebViewBridge().invoke("a");
    createWebViewBridge().invoke("a");
    expect(posted[0].id).not.toBe(posted[1].id);
    const channel = new Channel();
    expect(channel.id).toBeGreaterThan(2 ** 20);
    expect(Number.isSafeInteger(channel.id + 1_000_000)).toBe(true);
    channel.close();
  });

  it("delivers the rest of a batch when one callback throws", async () => {
    const bridge = createWebViewBridge();
    const seen: unknown[] = [];
    const throwing = new Channel(() => {
      throw new Error("callback failed");
    });
    const healthy = new Channel((m) => seen.push(m));
    const answer = bridge.invoke("download", { onProgress: healthy });
    const uncaught: unknown[] = [];
    const onError = (e: unknown) => uncaught.push(e);
    process.on("uncaughtException", onError);
    window.__hostReceive!([
      { kind: "message", channel: throwing.id, message: 1 },
      { kind: "message", channel: healthy.id, message: 2 },
      { kind: "answer", id: posted[0].id, ok: true, value: null },
    ]);
    await expect(answer).resolves.toBeNull();
    await new Promise((resolve) => setTimeout(resolve, 0));
    process.off("uncaughtException", onError);
    expect(seen).toEqual([2]);
    expect(uncaught).toEqual([new Error("callback failed")]);
    throwing.close();
    healthy.close();
  });
});

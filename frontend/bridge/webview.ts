import { channelById } from "./channel";
import type { CommandArgs, HostBridge } from "./types";

// Wire protocol with the host window.
// Page -> host: postMessage(JSON text {id, cmd, args}) on the "host" script message handler.
// Host -> page: window.__hostReceive(batch), batch = array of
//   {kind: "answer", id, ok: true, value} | {kind: "answer", id, ok: false, error}
//   {kind: "message", channel, message} | {kind: "event", event, payload}
// Items arrive in the order the host produced them; a command's channel messages precede its answer.
// Call ids carry a random prefix per page load and channel ids a random base, so nothing meant for an
// earlier load of the page can resolve a call or reach a channel of this one.

type Inbound =
  | { kind: "answer"; id: string; ok: true; value: unknown }
  | { kind: "answer"; id: string; ok: false; error: string }
  | { kind: "message"; channel: number; message: unknown }
  | { kind: "event"; event: string; payload: unknown };

interface MessageHandler {
  postMessage(text: string): void;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { host?: MessageHandler } };
    __hostReceive?: (batch: Inbound[]) => void;
  }
}

export function hasWebViewBridge(): boolean {
  return typeof window !== "undefined" && !!window.webkit?.messageHandlers?.host;
}

function randomPrefix(): string {
  const bytes = new Uint32Array(2);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(8, "0")).join("");
}

export function createWebViewBridge(): HostBridge {
  const handler = window.webkit!.messageHandlers!.host!;
  // A fresh prefix per page load keeps call ids unique across reloads.
  const prefix = randomPrefix();
  let counter = 0;
  const pending = new Map<string, { resolve: (v: unknown) => void; reject: (e: unknown) => void }>();
  const listeners = new Map<string, Set<(payload: unknown) => void>>();

  // A callback that throws must not cost the rest of the batch its delivery; its error is reported
  // on its own, as an uncaught error would be.
  const guarded = (deliver: () => void) => {
    try {
      deliver();
    } catch (error) {
      queueMicrotask(() => {
        throw error;
      });
    }
  };

  window.__hostReceive = (batch: Inbound[]) => {
    for (const item of batch) {
      if (item.kind === "message") {
        const channel = channelById(item.channel);
        if (channel) guarded(() => channel.deliver(item.message));
      } else if (item.kind === "answer") {
        const call = pending.get(item.id);
        if (!call) continue;
        pending.delete(item.id);
        if (item.ok) call.resolve(item.value);
        else call.reject(item.error);
      } else if (item.kind === "event") {
        for (const listener of listeners.get(item.event) ?? []) guarded(() => listener(item.payload));
      }
    }
  };

  return {
    invoke<T>(name: string, args: CommandArgs = {}): Promise<T> {
      const id = `${prefix}-${++counter}`;
      return new Promise<T>((resolve, reject) => {
        pending.set(id, { resolve: resolve as (v: unknown) => void, reject });
        handler.postMessage(JSON.stringify({ id, cmd: name, args }));
      });
    },
    listen(event, listener) {
      let set = listeners.get(event);
      if (!set) listeners.set(event, (set = new Set()));
      set.add(listener);
      return () => set!.delete(listener);
    },
  };
}

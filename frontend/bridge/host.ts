import type { CommandArgs, HostBridge } from "./types";
import { createWebViewBridge, hasWebViewBridge } from "./webview";

let current: HostBridge | undefined;

/** The bridge every front-end module calls through; the real one inside the host window. */
export function host(): HostBridge {
  if (!current) {
    if (!hasWebViewBridge()) throw new Error("no host bridge");
    current = createWebViewBridge();
  }
  return current;
}

/** True when the page runs inside the host (or a test installed a bridge). */
export function hasHost(): boolean {
  return current !== undefined || hasWebViewBridge();
}

/** Replaces the bridge, for tests and for the fake host of the screen tests. */
export function setHost(bridge: HostBridge | undefined): void {
  current = bridge;
}

/** The one wrapper through which the front end calls host commands. */
export function invoke<T = unknown>(name: string, args: CommandArgs = {}): Promise<T> {
  return host().invoke<T>(name, args);
}

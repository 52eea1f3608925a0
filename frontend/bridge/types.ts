// The page's view of the host: one call primitive, message channels, and host events.

export type CommandArgs = Record<string, unknown>;

export interface HostBridge {
  /** Calls a host command or shell facility; resolves with its answer, rejects with its error text. */
  invoke<T = unknown>(name: string, args?: CommandArgs): Promise<T>;
  /** Subscribes to an event the host emits to the page (for example "close-requested"). */
  listen(event: string, handler: (payload: unknown) => void): () => void;
}

/** How a channel travels inside command arguments. */
export interface ChannelRef {
  __channel__: number;
}

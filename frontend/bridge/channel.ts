import type { ChannelRef } from "./types";

const channels = new Map<number, Channel<unknown>>();
let nextId = 1;

/**
 * A one-way, ordered stream of messages from the host to the page. Pass it as a command argument;
 * the host sends messages on it while the command runs, all before the command's answer.
 */
export class Channel<T = unknown> {
  readonly id: number;
  onmessage: (message: T) => void;

  constructor(onmessage: (message: T) => void = () => {}) {
    this.id = nextId++;
    this.onmessage = onmessage;
    channels.set(this.id, this as Channel<unknown>);
  }

  /** Hands one message to the callback (used by the bridge implementations). */
  deliver(message: T): void {
    this.onmessage(message);
  }

  /** Stops routing messages to this channel; late messages are dropped. */
  close(): void {
    channels.delete(this.id);
  }

  toJSON(): ChannelRef {
    return { __channel__: this.id };
  }
}

export function channelById(id: number): Channel<unknown> | undefined {
  return channels.get(id);
}

import type { ChannelRef } from "./types";

const channels = new Map<number, Channel<unknown>>();

// Ids start at a random base for each page load, so that a message the host sent for a channel of an
// earlier load can never reach a channel of this one. The base leaves 2^21 ids below the largest
// integer a JSON number carries exactly.
function randomBase(): number {
  const bytes = new Uint32Array(1);
  globalThis.crypto.getRandomValues(bytes);
  return bytes[0] * 2 ** 21 + 1;
}
let nextId = randomBase();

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

import { Facility } from "./facilities";
import { host, invoke } from "./host";

/** Listens for an event the host or the page emits; returns the function that stops listening. */
export const listen = (event: string, listener: (payload: unknown) => void) => host().listen(event, listener);
/** Sends an event to every listener of the page, through the host (in order with its answers). */
export const emit = (event: string, payload?: unknown) => invoke<null>(Facility.eventEmit, { event, payload });
/** As emit, for the window labelled `target`; the installer has only "main". */
export const emitTo = (target: string, event: string, payload?: unknown) =>
  invoke<null>(Facility.eventEmitTo, { target, event, payload });

import { TAKEN_OVER_EVENT } from "./prerendered";

/**
 * Called right after React was handed the prerendered page: from then on it answers every click on
 * it, since a click on a part it has not taken over yet makes it take that part over at once. Tells
 * the first-paint script, which then makes the clicks it kept until now, and marks the moment.
 */
export function announceTakenOver(root: HTMLElement): void {
  performance.mark?.(TAKEN_OVER_EVENT);
  root.dispatchEvent(new Event(TAKEN_OVER_EVENT));
}

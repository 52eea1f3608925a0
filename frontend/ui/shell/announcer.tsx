import { useSyncExternalStore } from "react";
import { FrameValue } from "../state/frame-state";

interface Announcement {
  text: string;
  /** Each announcement is its own node in the region, so that the same text said twice is read twice. */
  id: number;
}

const announcement = new FrameValue<Announcement>();
let announced = 0;

/** Has assistive technology say `text` when the user is idle (a polite live region), at the next frame. */
export function announce(text: string): void {
  announcement.set({ text, id: ++announced });
}

const nothingYet = () => undefined;

/**
 * The page's one live region: what the installer is doing, said without moving the keyboard focus.
 * It is in the page from the start (empty), since a region that appears with its text is not read.
 */
export function LiveRegion() {
  const current = useSyncExternalStore(announcement.subscribe, announcement.current, nothingYet);
  return (
    <div className="visually-hidden" role="status" aria-live="polite" aria-atomic="true">
      {current && <span key={current.id}>{current.text}</span>}
    </div>
  );
}

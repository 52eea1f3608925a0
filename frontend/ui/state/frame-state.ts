import { useSyncExternalStore } from "react";

/**
 * A value that takes any number of updates between two frames and shows the last of them once, at
 * the next animation frame: a download hands over one progress message per chunk (tens of thousands
 * a second on a fast link), and the screen needs only the latest one per frame it draws. Only the
 * components that read it (useFrameValue) render again, not the one that owns it. A value `same` as
 * the one shown asks for no frame at all.
 */
export class FrameValue<T> {
  private latest: T | undefined;
  private shown: T | undefined;
  private frame: number | undefined;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly same: (a: T | undefined, b: T | undefined) => boolean = Object.is) {}

  readonly set = (value: T | undefined): void => {
    this.latest = value;
    if (this.frame !== undefined || this.same(value, this.shown)) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = undefined;
      if (this.same(this.latest, this.shown)) return;
      this.shown = this.latest;
      for (const listener of this.listeners) listener();
    });
  };

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly current = (): T | undefined => this.shown;
}

/** The value as of the last frame; the component renders at most once per frame for it. */
export function useFrameValue<T>(value: FrameValue<T>): T | undefined {
  return useSyncExternalStore(value.subscribe, value.current);
}

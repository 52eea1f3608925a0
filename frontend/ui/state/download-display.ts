import type { DownloadProgress } from "../../engine";
import { formatSize } from "../format-size";
import { FrameValue, useFrameValue } from "./frame-state";

/** A download that has sent no progress for this long is standing still, whatever it last said. */
export const SPEED_STALE_MS = 2000;

/** What the progress area draws of a download: the bar's whole percent and the speed's text. */
export interface ShownDownload {
  /** Undefined for an indeterminate bar: no message yet, or no known total. */
  percent: number | undefined;
  speed: string;
}

const NOTHING_YET: ShownDownload = { percent: undefined, speed: formatSize(0, 1) };

function percentOf(progress: DownloadProgress | undefined): number | undefined {
  if (!progress) return undefined;
  const percent = Math.round((progress.progressTotal / progress.total) * 100);
  return Number.isFinite(percent) && percent >= 0 && percent <= 100 ? percent : undefined;
}

const sameShown = (a: ShownDownload | undefined, b: ShownDownload | undefined) =>
  a === b || (!!a && !!b && a.percent === b.percent && a.speed === b.speed);

/**
 * A download's progress as the screen shows it. Every message is taken, but the screen draws again
 * only when what it shows changes: a whole percent, the speed's text, or the speed falling to zero
 * once the messages stop. Drawing a frame costs far more than a message, and most batches of
 * messages change nothing a user can see.
 */
export class DownloadDisplay {
  readonly shown = new FrameValue<ShownDownload>(sameShown);
  private latest: DownloadProgress | undefined;
  private updateQueued = false;
  private lastBatchAt = 0;
  private staleCheck: ReturnType<typeof setTimeout> | undefined;

  /** Takes one message (or undefined: a new run, no message yet). */
  readonly set = (progress: DownloadProgress | undefined): void => {
    this.latest = progress;
    if (this.updateQueued) return;
    // The messages of one batch arrive in one task: they are looked at once, after the last of them.
    this.updateQueued = true;
    queueMicrotask(this.update);
  };

  /** Stops the stall check, for a screen that has gone; a later message starts it again. */
  readonly dispose = (): void => {
    clearTimeout(this.staleCheck);
    this.staleCheck = undefined;
  };

  private readonly update = () => {
    this.updateQueued = false;
    this.lastBatchAt = performance.now();
    this.show(false);
    this.staleCheck ??= setTimeout(this.checkStale, SPEED_STALE_MS);
  };

  private readonly checkStale = () => {
    const quiet = performance.now() - this.lastBatchAt;
    if (quiet < SPEED_STALE_MS) {
      this.staleCheck = setTimeout(this.checkStale, SPEED_STALE_MS - quiet);
      return;
    }
    this.staleCheck = undefined;
    this.show(true);
  };

  private show(stalled: boolean) {
    const progress = this.latest;
    const speed = stalled || !progress ? 0 : progress.transferSpeed;
    this.shown.set({ percent: percentOf(progress), speed: formatSize(speed, 1) });
  }
}

/** The download as of the last frame that changed it. */
export function useShownDownload(display: DownloadDisplay): ShownDownload {
  return useFrameValue(display.shown) ?? NOTHING_YET;
}

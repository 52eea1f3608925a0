// The archive's download, continued where its bytes stopped. A connection that breaks in the middle
// of the body (Wi-Fi, a train, a hotel network) would otherwise cost the whole transfer: the walk
// moves to the next server, or Retry starts again from byte zero.

import { failureText } from "./failure";
import { downloadWithProxyFallback, type DownloadOptions, type DownloadProgress } from "./http-fallback";

/** Times a broken download is continued, each only after the attempt before it added bytes. */
export const RESUME_ATTEMPTS = 3;

/** How the host words an answer outside 200–299 and an operating-system failure (a full disk). */
const STATUS_FAILURE_PHRASE = "request failed with status code";
const OS_FAILURE_PHRASE = "(os error ";

/**
 * Whether a failure broke a transfer the server had answered: not a refusal by status, which asking
 * again would only repeat, and not the disk, which more bytes cannot help.
 */
export function isBrokenTransfer(failure: unknown): boolean {
  const text = failureText(failure);
  return !text.includes(STATUS_FAILURE_PHRASE) && !text.includes(OS_FAILURE_PHRASE);
}

/**
 * Downloads `url` into `filePath` through the proxy fallback, asking the host to keep what it needs
 * to continue. After a broken transfer that wrote bytes (the attempt's progress messages say how
 * many), the same URL is asked for the rest, up to RESUME_ATTEMPTS times; any other failure, or one
 * that added nothing, goes to the caller as before.
 */
export async function downloadResuming(url: string, filePath: string, options: DownloadOptions = {}): Promise<unknown> {
  let added = 0;
  const attempt: DownloadOptions = {
    ...options,
    resume: true,
    progressHandler: (progress: DownloadProgress) => {
      added += progress.progress;
      options.progressHandler?.(progress);
    },
  };
  for (let resumed = 0; ; resumed++) {
    added = 0;
    try {
      return await downloadWithProxyFallback(url, filePath, attempt);
    } catch (failure) {
      if (resumed >= RESUME_ATTEMPTS || added === 0 || !isBrokenTransfer(failure)) throw failure;
      console.warn("download broke after", added, "bytes, continuing:", failureText(failure));
    }
  }
}

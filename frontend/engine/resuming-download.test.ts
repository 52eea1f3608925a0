import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Channel } from "../bridge/channel";
import { fakePage, type FakePage } from "../tests/support/fake-page";
import { sendFailureText } from "../tests/support/fake-network";
import { downloadResuming, RESUME_ATTEMPTS } from "./resuming-download";

const URL = "http://u.test/p.zip";
const BROKEN = `request or response body error for url (${URL})`;

let page: FakePage;
beforeEach(() => {
  page = fakePage();
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

/** One scripted answer of the host: the bytes its progress messages report, then its outcome. */
type Attempt = { bytes: number; failure?: string };

function scriptHost(attempts: Attempt[]) {
  let written = 0;
  let call = 0;
  page.host.on("download", (args) => {
    const { bytes, failure } = attempts[call++];
    if (bytes > 0) {
      written += bytes;
      (args.onProgress as Channel).deliver({ progress: bytes, progressTotal: written, total: 100, transferSpeed: 0 });
    }
    if (failure !== undefined) throw failure;
    return null;
  });
}

describe("downloadResuming", () => {
  const broken = (bytes: number): Attempt => ({ bytes, failure: BROKEN });
  it.each<[string, Attempt[], string | null]>([
    ["broken mid-body, continued once", [broken(30), { bytes: 70 }], null],
    ["continued three times, each adding bytes", [broken(30), broken(30), broken(30), { bytes: 10 }], null],
    ["a fourth break reaches the caller", [broken(10), broken(10), broken(10), broken(10)], BROKEN],
    ["a continuation that adds nothing ends it", [broken(30), broken(0)], BROKEN],
    ["a stall or drop before any byte is not continued", [broken(0)], BROKEN],
    ["a full disk is not continued", [{ bytes: 30, failure: "No space left on device (os error 28)" }], "No space left on device (os error 28)"],
    ["a refusal by status is not continued", [{ bytes: 30, failure: "request failed with status code 503: busy" }], "request failed with status code 503: busy"],
  ])("%s", async (_, attempts, failure) => {
    scriptHost(attempts);
    const progress: number[] = [];
    const result = downloadResuming(URL, "/w/a.zip", { progressHandler: (p) => progress.push(p.progressTotal), headers: { "User-Agent": "ua" } });
    if (failure) await expect(result).rejects.toBe(failure);
    else await result;

    const calls = page.host.callsOf("download");
    expect(calls).toHaveLength(attempts.length);
    for (const args of calls) expect(args).toMatchObject({ url: URL, filePath: "/w/a.zip", resume: true, headers: { "User-Agent": "ua" } });
    expect(calls.every((args) => !("noProxy" in args))).toBe(true);
    // The caller's bar hears every attempt's messages, in order, never going back.
    expect(progress).toEqual([...progress].sort((a, b) => a - b));
    expect(progress).toHaveLength(attempts.filter((a) => a.bytes > 0).length);
  });

  it("keeps the direct retry for a continuation that reaches no server", async () => {
    scriptHost([broken(30), { bytes: 0, failure: sendFailureText(URL) }, { bytes: 70 }]);
    await downloadResuming(URL, "/w/a.zip");
    const calls = page.host.callsOf("download");
    expect(calls.map((args) => [args.resume, args.noProxy])).toEqual([[true, undefined], [true, undefined], [true, true]]);
  });

  it("allows three continuations", () => expect(RESUME_ATTEMPTS).toBe(3));
});

// @vitest-environment jsdom
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { DownloadDisplay, SPEED_STALE_MS, type ShownDownload } from "./download-display";

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance"] });
});
afterEach(() => vi.useRealTimers());

const MiB = 1024 * 1024;
const message = (progressTotal: number, transferSpeed: number, total = 100 * MiB) => ({ progress: 16384, progressTotal, total, transferSpeed });

/** A display and every value it has told the screen to draw. */
function watched() {
  const display = new DownloadDisplay();
  const drawn: (ShownDownload | undefined)[] = [];
  display.shown.subscribe(() => drawn.push(display.shown.current()));
  return { display, drawn };
}

/** One batch of messages from the host, then the next frame. */
async function batch(display: DownloadDisplay, messages: ReturnType<typeof message>[]) {
  for (const m of messages) display.set(m);
  await Promise.resolve();
  vi.advanceTimersToNextFrame();
}

it("draws again only when the whole percent or the speed's text changes", async () => {
  const { display, drawn } = watched();
  // 20 chunks, all under half a percent, at speeds that all read "5.0 MB/s".
  await batch(display, Array.from({ length: 20 }, (_, i) => message(i * 16384, 5 * MiB + i)));
  expect(drawn).toEqual([{ percent: 0, speed: "5.0 MB" }]);
  await batch(display, [message(0.4 * MiB, 5 * MiB + 100), message(0.49 * MiB, 5 * MiB)]);
  expect(drawn).toHaveLength(1);
  await batch(display, [message(0.6 * MiB, 5 * MiB)]);
  await batch(display, [message(0.7 * MiB, 5.2 * MiB)]);
  expect(drawn.slice(1)).toEqual([
    { percent: 1, speed: "5.0 MB" },
    { percent: 1, speed: "5.2 MB" },
  ]);
  // Only the last message of a batch counts: one that goes and comes back inside it draws nothing.
  await batch(display, [message(50 * MiB, 9 * MiB), message(0.7 * MiB, 5.2 * MiB)]);
  expect(drawn).toHaveLength(3);
  display.dispose();
});

it("shows an indeterminate bar without a usable total", async () => {
  const { display, drawn } = watched();
  const table: [ReturnType<typeof message>, number | undefined][] = [
    [message(10, 1024, 0), undefined],
    [message(200, 1024, 100), undefined],
    [message(-1, 1024, 100), undefined],
    [message(100, 1024, 100), 100],
  ];
  for (const [m] of table) await batch(display, [m]);
  expect(drawn.map((shown) => shown?.percent)).toEqual([undefined, 100]);
  display.dispose();
});

it("shows zero speed once the messages stop for the stale time, and the speed again when they resume", async () => {
  const { display, drawn } = watched();
  // A message every 500 ms for 5 s never counts as standing still.
  for (let i = 0; i < 10; i++) {
    await batch(display, [message(MiB, 3 * MiB)]);
    vi.advanceTimersByTime(500);
  }
  expect(drawn.map((shown) => shown?.speed)).toEqual(["3.0 MB"]);
  // 500 ms after the last message have passed already.
  vi.advanceTimersByTime(SPEED_STALE_MS / 2);
  vi.advanceTimersToNextFrame();
  expect(drawn).toHaveLength(1);
  vi.advanceTimersByTime(SPEED_STALE_MS / 2);
  vi.advanceTimersToNextFrame();
  expect(drawn.map((shown) => shown?.speed)).toEqual(["3.0 MB", "0 B"]);
  await batch(display, [message(2 * MiB, 3 * MiB)]);
  expect(drawn.map((shown) => shown?.speed)).toEqual(["3.0 MB", "0 B", "3.0 MB"]);
  display.dispose();
});

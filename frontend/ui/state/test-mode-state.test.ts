// The test-mode gesture: five Shift-clicks on the product icon, each within 200 ms of the one before.
// The counter and the reset timer live in the store, so each test starts from a fresh store state.
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { installMemoryStorage } from "../../tests/support/fake-page";
import { createTestModeState, useTestMode } from "./test-mode-state";

createTestModeState();
const initial = useTestMode.getState();
let storage: Storage;

beforeEach(() => {
  vi.useFakeTimers();
  storage = installMemoryStorage();
  useTestMode.setState(initial, true);
});
afterEach(() => vi.useRealTimers());

const click = (shiftKey = true) => useTestMode.getState().triggerOnClick({ shiftKey });
const clicks = (count: number, gapMs: number) => {
  for (let i = 0; i < count; i++) {
    if (i > 0) vi.advanceTimersByTime(gapMs);
    click();
  }
};

it("five quick Shift-clicks switch test mode on and store it", () => {
  clicks(5, 150);
  expect(useTestMode.getState().debugTest).toBe(true);
  expect(storage.getItem("debug_test")).toBe("true");
  expect(vi.getTimerCount()).toBe(0);
});

it("four quick ones and a fifth 300 ms later start over", () => {
  clicks(4, 150);
  vi.advanceTimersByTime(300);
  click();
  expect(useTestMode.getState()).toMatchObject({ debugTest: false, shiftClicks: 1 });
  expect(storage.getItem("debug_test")).toBeNull();
});

it("a click without Shift starts over at once, and leaves no timer", () => {
  clicks(4, 10);
  click(false);
  expect(useTestMode.getState().shiftClicks).toBe(0);
  expect(vi.getTimerCount()).toBe(0);
  clicks(4, 10);
  expect(useTestMode.getState().debugTest).toBe(false);
  click();
  expect(useTestMode.getState().debugTest).toBe(true);
});

it("each click replaces the pending reset timer instead of adding one", () => {
  clicks(3, 100);
  expect(vi.getTimerCount()).toBe(1);
  vi.advanceTimersByTime(199);
  expect(useTestMode.getState().shiftClicks).toBe(3);
  vi.advanceTimersByTime(1);
  expect(useTestMode.getState()).toMatchObject({ shiftClicks: 0, resetTimer: undefined });
});

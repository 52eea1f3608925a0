import { create } from "zustand";
import { TEST_MODE_KEY, TEST_SERVER_URL_KEY } from "../../engine";
import { localStore } from "../../engine/web-env";

/** Shift-clicks on the product icon that switch test mode on, each within the window below. */
const GESTURE_CLICKS = 5;
const GESTURE_WINDOW_MS = 200;

interface TestModeState {
  debugTest: boolean;
  debugServerUrl: string | undefined;
  setDebugTest(on: boolean): void;
  setDebugServerUrl(url: string | undefined): void;
  removeDebugTest(): void;
  triggerOnClick(click: { shiftKey: boolean }): void;
}

let shiftClicks = 0;
let resetTimer: ReturnType<typeof setTimeout> | undefined;

export const useTestMode = create<TestModeState>()((set, get) => ({
  debugTest: localStore()?.getItem(TEST_MODE_KEY) === "true",
  debugServerUrl: localStore()?.getItem(TEST_SERVER_URL_KEY) ?? undefined,

  setDebugTest: (on) => {
    if (on) localStore()?.setItem(TEST_MODE_KEY, "true");
    else localStore()?.removeItem(TEST_MODE_KEY);
    set({ debugTest: on });
  },

  setDebugServerUrl: (url) => {
    if (url) localStore()?.setItem(TEST_SERVER_URL_KEY, url);
    else localStore()?.removeItem(TEST_SERVER_URL_KEY);
    set({ debugServerUrl: url || undefined });
    // Start-up reads both keys, so it runs again with the new setting.
    window.location.reload();
  },

  removeDebugTest: () => {
    get().setDebugTest(false);
    get().setDebugServerUrl(undefined);
  },

  triggerOnClick: ({ shiftKey }) => {
    clearTimeout(resetTimer);
    resetTimer = undefined;
    if (!shiftKey) {
      shiftClicks = 0;
      return;
    }
    shiftClicks += 1;
    if (shiftClicks === GESTURE_CLICKS) {
      get().setDebugTest(true);
    } else {
      resetTimer = setTimeout(() => {
        shiftClicks = 0;
        resetTimer = undefined;
      }, GESTURE_WINDOW_MS);
    }
  },
}));

import { create, type StoreApi, type UseBoundStore } from "zustand";
import { TEST_MODE_KEY, TEST_SERVER_URL_KEY } from "../../engine";
import { localStore } from "../../engine/web-env";

/** Shift-clicks on the product icon that switch test mode on, each within the window below. */
const GESTURE_CLICKS = 5;
const GESTURE_WINDOW_MS = 200;

interface TestModeState {
  debugTest: boolean;
  debugServerUrl: string | undefined;
  /** Shift-clicks of the gesture so far. */
  shiftClicks: number;
  /** The pending timer that starts the gesture over, if any. */
  resetTimer: ReturnType<typeof setTimeout> | undefined;
  setDebugTest(on: boolean): void;
  setDebugServerUrl(url: string | undefined): void;
  removeDebugTest(): void;
  triggerOnClick(click: { shiftKey: boolean }): void;
}

/** The test-mode state; made by createTestModeState at load time. */
export let useTestMode: UseBoundStore<StoreApi<TestModeState>>;

/** Makes the test-mode state, reading its two keys from local storage. */
export function createTestModeState(): void {
  useTestMode = create<TestModeState>()((set, get) => ({
    debugTest: localStore()?.getItem(TEST_MODE_KEY) === "true",
    debugServerUrl: localStore()?.getItem(TEST_SERVER_URL_KEY) ?? undefined,
    shiftClicks: 0,
    resetTimer: undefined,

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
      clearTimeout(get().resetTimer);
      if (!shiftKey) {
        set({ shiftClicks: 0, resetTimer: undefined });
        return;
      }
      const shiftClicks = get().shiftClicks + 1;
      if (shiftClicks === GESTURE_CLICKS) {
        set({ shiftClicks, resetTimer: undefined });
        get().setDebugTest(true);
      } else {
        const resetTimer = setTimeout(() => set({ shiftClicks: 0, resetTimer: undefined }), GESTURE_WINDOW_MS);
        set({ shiftClicks, resetTimer });
      }
    },
  }));
}

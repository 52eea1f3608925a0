import { create } from "zustand";
import { hasHost } from "../../bridge";
import { appWindow, onCloseRequested, setBeforeDestroy, type CloseRequestedEvent } from "../../bridge/window";
import type { EventSender } from "../../engine";
import type { Telemetry } from "../../telemetry";
import { isIdleStep, useInstallState } from "./install-state";

/** How long a closing window waits for events still on their way (the quit events among them). */
export const QUIT_SEND_WAIT_MS = 1500;

interface QuitState {
  openQuitDialog: boolean;
  quitting: boolean;
  setOpenQuitDialog(open: boolean): void;
  quit(): void;
}

export const useQuitState = create<QuitState>()((set) => ({
  openQuitDialog: false,
  quitting: false,
  setOpenQuitDialog: (open) => set({ openQuitDialog: open }),
  quit: () => {
    set({ quitting: true });
    void appWindow.close().catch((error) => {
      console.warn("window close", error);
      set({ quitting: false });
    });
  },
}));

/**
 * The policy that decides every request to close the window: refused while an installation runs
 * (reported through `sendEvent`), confirmed through the quit dialog before one, let through after
 * one or once the user chose to quit.
 */
export function closePolicy(sendEvent: EventSender): (event: CloseRequestedEvent) => void {
  return (event) => {
    const { step } = useInstallState.getState();
    if (!isIdleStep(step)) {
      event.preventDefault();
      // A quit that arrives while an installation runs did not happen: a later close asks again.
      useQuitState.setState({ quitting: false });
      void sendEvent("InstallingClickQuit");
      return;
    }
    if (!useQuitState.getState().quitting && step !== "installed") {
      event.preventDefault();
      useQuitState.getState().setOpenQuitDialog(true);
    }
  };
}

/**
 * Puts the close policy on the window, and lets a closing window wait a moment for the events still
 * on their way. Outside the host (a plain browser) there is no window to guard.
 */
export function guardWindowClose(telemetry: Pick<Telemetry, "sendParse" | "whenSent">): void {
  if (!hasHost()) return;
  setBeforeDestroy(() => telemetry.whenSent(QUIT_SEND_WAIT_MS));
  const policy = closePolicy((name, extras, mayFetchInfo) => telemetry.sendParse(name, extras, mayFetchInfo));
  onCloseRequested(policy).catch((error) => console.warn("close policy", error));
}

import { create } from "zustand";
import { hasHost } from "../../bridge";
import { appWindow, onCloseRequested, setBeforeDestroy, type CloseRequestedEvent } from "../../bridge/window";
import { sendParse, telemetry } from "../../telemetry";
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
 * Decides every request to close the window: refused while an installation runs, confirmed through
 * the quit dialog before one, let through after one or once the user chose to quit.
 */
export function closePolicy(event: CloseRequestedEvent): void {
  const { step } = useInstallState.getState();
  if (!isIdleStep(step)) {
    event.preventDefault();
    // A quit that arrives while an installation runs did not happen: a later close asks again.
    useQuitState.setState({ quitting: false });
    void sendParse("InstallingClickQuit");
    return;
  }
  if (!useQuitState.getState().quitting && step !== "installed") {
    event.preventDefault();
    useQuitState.getState().setOpenQuitDialog(true);
  }
}

// Outside the host (a plain browser) there is no window to guard.
if (hasHost()) {
  setBeforeDestroy(() => telemetry.whenSent(QUIT_SEND_WAIT_MS));
  onCloseRequested(closePolicy).catch((error) => console.warn("close policy", error));
}

import { create } from "zustand";
import { hasHost } from "../../bridge";
import { appWindow, onCloseRequested, type CloseRequestedEvent } from "../../bridge/window";
import { sendParse } from "../../telemetry";
import { isIdleStep, useInstallState } from "./install-state";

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
    void appWindow.close().catch((error) => console.warn("window close", error));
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
  onCloseRequested(closePolicy).catch((error) => console.warn("close policy", error));
}

import { create, type StoreApi, type UseBoundStore } from "zustand";
import { appWindow } from "../../bridge/window";

interface QuitState {
  openQuitDialog: boolean;
  quitting: boolean;
  setOpenQuitDialog(open: boolean): void;
  quit(): void;
}

/** True while the quit dialog waits for its answer, or the window is going: nothing else may move on. */
export const quitHolds = (state: Pick<QuitState, "openQuitDialog" | "quitting">): boolean =>
  state.openQuitDialog || state.quitting;

/** The quit dialog and the quit operation; the close policy that opens the dialog is in installer-flow.ts. */
export let useQuitState: UseBoundStore<StoreApi<QuitState>>;

/** Makes the quit state, its dialog closed. */
export function createQuitState(): void {
  useQuitState = create<QuitState>()((set) => ({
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
}

// The installer's way through its screens and the close policy, decided in one place. An Install (its
// disk check) and a close request can answer in either order; each is decided at once against the
// current state, so the outcome follows the order in which they arrive and nothing else:
// - Install accepted first: from that moment the installation counts as running, before the progress
//   screen has even loaded, so a later close is refused as during the installation.
// - Close first: the quit dialog opens, and an Install accepted while it is open waits for the answer:
//   Continue starts the installation, Quit never does.

import { create, type StoreApi, type UseBoundStore } from "zustand";
import { hasHost } from "../../bridge";
import { CloseRequests, type CloseRequestedEvent } from "../../bridge/window";
import { isWorkingStep, type EventSender } from "../../engine";
import type { Telemetry } from "../../telemetry";
import { isIdleStep, useInstallState } from "./install-state";
import { quitHolds, useQuitState } from "./quit-state";

/** How long a closing window waits for events still on their way (the quit events among them). */
export const QUIT_SEND_WAIT_MS = 1500;

/** The installer view's screens, in their fixed forward order: welcome, progress, finished. */
export type Screen = "config" | "start" | "finish";

interface InstallerFlow {
  screen: Screen;
  /** A move asked for while the quit dialog was open or the window going; made after Continue. */
  heldMove: Screen | undefined;
  /**
   * An Install the page has accepted whose run the engine has not begun yet (the progress screen is
   * on its way). Cleared when the engine reports its first step, which then says the same.
   */
  installAccepted: boolean;
  /** The disk check passed: on to the progress screen, unless the quit dialog came first. */
  acceptInstall(): void;
  /** The installation succeeded: on to the finished screen. */
  installSucceeded(): void;
}

const entering = (screen: Screen) => ({ screen, heldMove: undefined, installAccepted: screen === "start" });

/** The installer's way through its screens; made by createInstallerFlow at load time. */
export let useInstallerFlow: UseBoundStore<StoreApi<InstallerFlow>>;

/** Makes the installer flow on the welcome screen, following the quit and install states (made before it). */
export function createInstallerFlow(): void {
  useInstallerFlow = create<InstallerFlow>()((set, get) => {
    const moveTo = (next: Screen) => set(quitHolds(useQuitState.getState()) ? { heldMove: next } : entering(next));
    return {
      screen: "config",
      heldMove: undefined,
      installAccepted: false,
      acceptInstall: () => {
        const { screen, heldMove } = get();
        if (screen === "config" && heldMove === undefined) moveTo("start");
      },
      installSucceeded: () => {
        if (get().screen === "start") moveTo("finish");
      },
    };
  });

  // The quit dialog's answer releases a held move: after Continue it is made; after Quit the quitting
  // flag keeps holding it, since the window is going.
  useQuitState.subscribe(() => {
    const { heldMove } = useInstallerFlow.getState();
    if (heldMove !== undefined && !quitHolds(useQuitState.getState())) useInstallerFlow.setState(entering(heldMove));
  });

  useInstallState.subscribe(({ step }) => {
    if (isWorkingStep(step) && useInstallerFlow.getState().installAccepted) useInstallerFlow.setState({ installAccepted: false });
  });
}

/** An installation runs: accepted by the page, or under way at the step the engine reports. */
export function installationRuns(): boolean {
  return useInstallerFlow.getState().installAccepted || !isIdleStep(useInstallState.getState().step);
}

/**
 * The policy that decides every request to close the window: refused while an installation runs
 * (reported through `sendEvent`), confirmed through the quit dialog before one, let through after
 * one or once the user chose to quit.
 */
export function closePolicy(sendEvent: EventSender): (event: CloseRequestedEvent) => void {
  return (event) => {
    if (installationRuns()) {
      event.preventDefault();
      // A quit that arrives while an installation runs did not happen: a later close asks again.
      useQuitState.setState({ quitting: false });
      void sendEvent("InstallingClickQuit");
      return;
    }
    if (!useQuitState.getState().quitting && useInstallState.getState().step !== "installed") {
      event.preventDefault();
      useQuitState.getState().setOpenQuitDialog(true);
    }
  };
}

/**
 * The window's close requests with the close policy on them; a close that passes gives the events
 * still on their way a moment first. Outside the host (a plain browser) there is no window to guard.
 */
export function guardWindowClose(telemetry: Pick<Telemetry, "sendParse" | "whenSent">): CloseRequests {
  const closeRequests = new CloseRequests({ beforeDestroy: () => telemetry.whenSent(QUIT_SEND_WAIT_MS) });
  if (hasHost()) {
    const policy = closePolicy((name, extras, mayFetchInfo) => telemetry.sendParse(name, extras, mayFetchInfo));
    closeRequests.onCloseRequested(policy).catch((error) => console.warn("close policy", error));
  }
  return closeRequests;
}

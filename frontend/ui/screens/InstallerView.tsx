import { lazy, startTransition, Suspense, useEffect, useState } from "react";
import { afterNextFrame } from "../shell/after-frame";
import { useQuitState } from "../state/quit-state";
import { WelcomeScreen } from "./WelcomeScreen";

type Screen = "config" | "start" | "finish";

// The later screens are not part of the first frame: fetched right after it, so that they are ready
// long before anyone presses Install.
const loadProgressScreen = () => import("./ProgressScreen");
const loadFinishedScreen = () => import("./FinishedScreen");
const ProgressScreen = lazy(() => loadProgressScreen().then(({ ProgressScreen }) => ({ default: ProgressScreen })));
const FinishedScreen = lazy(() => loadFinishedScreen().then(({ FinishedScreen }) => ({ default: FinishedScreen })));

/**
 * Welcome, progress and finished screen in a fixed forward order; only the current one exists.
 * A move asked for while the quit dialog is open waits for the user's answer: after Continue it
 * happens, after Quit it never does (the window is going).
 */
export function InstallerView() {
  const [screen, setScreen] = useState<Screen>("config");
  const [waiting, setWaiting] = useState<Screen>();
  const quitDialogOpen = useQuitState((state) => state.openQuitDialog);
  const quitting = useQuitState((state) => state.quitting);

  useEffect(
    () =>
      afterNextFrame(() => {
        void loadProgressScreen();
        void loadFinishedScreen();
      }),
    [],
  );

  // In a transition the current screen stays until the next one is loaded, so no empty view shows.
  const show = (next: Screen) => startTransition(() => setScreen(next));

  useEffect(() => {
    if (waiting === undefined || quitDialogOpen || quitting) return;
    show(waiting);
    setWaiting(undefined);
  }, [waiting, quitDialogOpen, quitting]);

  const moveTo = (next: Screen) => {
    const { openQuitDialog, quitting } = useQuitState.getState();
    if (openQuitDialog || quitting) setWaiting(next);
    else show(next);
  };

  return (
    <Suspense fallback={null}>
      {screen === "config" && <WelcomeScreen onInstall={() => moveTo("start")} />}
      {screen === "start" && <ProgressScreen onInstalled={() => moveTo("finish")} />}
      {screen === "finish" && <FinishedScreen />}
    </Suspense>
  );
}

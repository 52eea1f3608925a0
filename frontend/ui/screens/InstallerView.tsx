import { lazy, Suspense, useDeferredValue, useEffect } from "react";
import { afterNextFrame } from "../shell/after-frame";
import { useInstallerFlow } from "../state/installer-flow";
import { WelcomeScreen } from "./WelcomeScreen";

// The later screens are not part of the first frame: fetched right after it, so that they are ready
// long before anyone presses Install.
const loadProgressScreen = () => import("./ProgressScreen");
const loadFinishedScreen = () => import("./FinishedScreen");
const ProgressScreen = lazy(() => loadProgressScreen().then(({ ProgressScreen }) => ({ default: ProgressScreen })));
const FinishedScreen = lazy(() => loadFinishedScreen().then(({ FinishedScreen }) => ({ default: FinishedScreen })));

/**
 * Welcome, progress and finished screen in a fixed forward order; only the current one exists. Which
 * one, and when a move waits for the quit dialog's answer, the installer flow decides.
 */
export function InstallerView() {
  // Drawn as a deferred value, the current screen stays until the next one is loaded, so no empty view shows.
  const screen = useDeferredValue(useInstallerFlow((state) => state.screen));

  useEffect(
    () =>
      afterNextFrame(() => {
        void loadProgressScreen();
        void loadFinishedScreen();
      }),
    [],
  );

  return (
    <Suspense fallback={null}>
      {screen === "config" && <WelcomeScreen />}
      {screen === "start" && <ProgressScreen />}
      {screen === "finish" && <FinishedScreen />}
    </Suspense>
  );
}

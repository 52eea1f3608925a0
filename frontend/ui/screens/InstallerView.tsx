import { lazy, startTransition, Suspense, useEffect, useState } from "react";
import { afterNextFrame } from "../shell/after-frame";
import { WelcomeScreen } from "./WelcomeScreen";

type Screen = "config" | "start" | "finish";

// The later screens are not part of the first frame: fetched right after it, so that they are ready
// long before anyone presses Install.
const loadProgressScreen = () => import("./ProgressScreen");
const loadFinishedScreen = () => import("./FinishedScreen");
const ProgressScreen = lazy(() => loadProgressScreen().then(({ ProgressScreen }) => ({ default: ProgressScreen })));
const FinishedScreen = lazy(() => loadFinishedScreen().then(({ FinishedScreen }) => ({ default: FinishedScreen })));

/** Welcome, progress and finished screen in a fixed forward order; only the current one exists. */
export function InstallerView() {
  const [screen, setScreen] = useState<Screen>("config");
  useEffect(
    () =>
      afterNextFrame(() => {
        void loadProgressScreen();
        void loadFinishedScreen();
      }),
    [],
  );
  // In a transition the current screen stays until the next one is loaded, so no empty view shows.
  const go = (next: Screen) => startTransition(() => setScreen(next));
  return (
    <Suspense fallback={null}>
      {screen === "config" && <WelcomeScreen onInstall={() => go("start")} />}
      {screen === "start" && <ProgressScreen onInstalled={() => go("finish")} />}
      {screen === "finish" && <FinishedScreen />}
    </Suspense>
  );
}

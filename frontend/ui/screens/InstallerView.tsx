import { useEffect, useState } from "react";
import { useQuitState } from "../state/quit-state";
import { FinishedScreen } from "./FinishedScreen";
import { ProgressScreen } from "./ProgressScreen";
import { WelcomeScreen } from "./WelcomeScreen";

type Screen = "config" | "start" | "finish";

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

  useEffect(() => {
    if (waiting === undefined || quitDialogOpen || quitting) return;
    setScreen(waiting);
    setWaiting(undefined);
  }, [waiting, quitDialogOpen, quitting]);

  const moveTo = (next: Screen) => {
    const { openQuitDialog, quitting } = useQuitState.getState();
    if (openQuitDialog || quitting) setWaiting(next);
    else setScreen(next);
  };

  switch (screen) {
    case "config":
      return <WelcomeScreen onInstall={() => moveTo("start")} />;
    case "start":
      return <ProgressScreen onInstalled={() => moveTo("finish")} />;
    case "finish":
      return <FinishedScreen />;
  }
}

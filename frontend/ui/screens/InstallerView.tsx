import { useState } from "react";
import { FinishedScreen } from "./FinishedScreen";
import { ProgressScreen } from "./ProgressScreen";
import { WelcomeScreen } from "./WelcomeScreen";

type Screen = "config" | "start" | "finish";

/** Welcome, progress and finished screen in a fixed forward order; only the current one exists. */
export function InstallerView() {
  const [screen, setScreen] = useState<Screen>("config");
  switch (screen) {
    case "config":
      return <WelcomeScreen onInstall={() => setScreen("start")} />;
    case "start":
      return <ProgressScreen onInstalled={() => setScreen("finish")} />;
    case "finish":
      return <FinishedScreen />;
  }
}

import { Theme } from "@radix-ui/themes";
import { lazy } from "react";
import { InstallerView } from "../screens/InstallerView";
import { AfterFirstFrame } from "../shell/after-frame";
import { LiveRegion } from "../shell/announcer";
import { DRAG_AREA } from "../shell/page-guards";
import { isIdleStep, useInstallState } from "../state/install-state";
import { Background } from "./Background";
import { Header } from "./Header";

const QuitDialog = lazy(() => import("./QuitDialog").then(({ QuitDialog }) => ({ default: QuitDialog })));
const TestPanel = lazy(() => import("./TestPanel").then(({ TestPanel }) => ({ default: TestPanel })));

/** The root layout: the drawn background, the header while idle, the screens and the dialogs. */
export function App() {
  const step = useInstallState((state) => state.step);
  return (
    <Theme appearance="light" accentColor="blue" grayColor="gray" hasBackground={false} className="theme">
      <main className="main" {...{ [DRAG_AREA]: "" }}>
        <Background />
        <LiveRegion />
        {isIdleStep(step) && <Header />}
        <InstallerView />
      </main>
      <AfterFirstFrame>
        <QuitDialog />
        <TestPanel />
      </AfterFirstFrame>
    </Theme>
  );
}

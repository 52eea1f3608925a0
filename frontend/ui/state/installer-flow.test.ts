import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { Facility } from "../../bridge/facilities";
import type { CloseRequestedEvent } from "../../bridge/window";
import { fakePage, type FakePage } from "../../tests/support/fake-page";
import { createInstallState, useInstallState } from "./install-state";
import { closePolicy, createInstallerFlow, useInstallerFlow } from "./installer-flow";
import { createQuitState, useQuitState } from "./quit-state";

let page: FakePage;
let events: string[];

function closeRequest() {
  let refused = false;
  const event: CloseRequestedEvent = {
    preventDefault: () => void (refused = true),
    get defaultPrevented() {
      return refused;
    },
  };
  closePolicy((name) => void events.push(name))(event);
  return refused ? "refused" : "passed";
}

createInstallState();
createQuitState();
createInstallerFlow();
const initial = { flow: useInstallerFlow.getState(), quit: useQuitState.getState(), install: useInstallState.getState() };

beforeEach(() => {
  page = fakePage();
  events = [];
});
afterEach(() => {
  useInstallerFlow.setState(initial.flow, true);
  useQuitState.setState(initial.quit, true);
  useInstallState.setState(initial.install, true);
});

const flow = () => useInstallerFlow.getState();
const { acceptInstall, installSucceeded } = initial.flow;
const answerQuitDialog = (answer: "Continue" | "Quit") => {
  if (answer === "Quit") useQuitState.getState().quit();
  useQuitState.getState().setOpenQuitDialog(false);
};

describe("close policy", () => {
  it("a quit refused because an installation started does not let a later close pass without the dialog", () => {
    useQuitState.setState({ quitting: true });
    useInstallState.setState({ step: "info" });
    expect(closeRequest()).toBe("refused");
    expect(useQuitState.getState().quitting).toBe(false);

    // The installation failed: the step is back at "none" and a close asks first.
    useInstallState.setState({ step: "none" });
    expect(closeRequest()).toBe("refused");
    expect(useQuitState.getState().openQuitDialog).toBe(true);
  });

  it.each([
    { step: "none", quitting: true, outcome: "passed", dialog: false },
    { step: "none", quitting: false, outcome: "refused", dialog: true },
    { step: "installed", quitting: false, outcome: "passed", dialog: false },
    { step: "download", quitting: false, outcome: "refused", dialog: false },
  ] as const)("step $step, quitting $quitting: $outcome", ({ step, quitting, outcome, dialog }) => {
    useQuitState.setState({ quitting });
    useInstallState.setState({ step });
    expect(closeRequest()).toBe(outcome);
    expect(useQuitState.getState().openQuitDialog).toBe(dialog);
  });
});

describe("Install and close, in either order", () => {
  it("Install accepted, then a close: refused as during the installation, before the engine has started", () => {
    acceptInstall();
    expect(flow()).toMatchObject({ screen: "start", installAccepted: true });
    expect(useInstallState.getState().step).toBe("none");
    expect(closeRequest()).toBe("refused");
    expect(events).toEqual(["InstallingClickQuit"]);
    expect(useQuitState.getState().openQuitDialog).toBe(false);
  });

  it("a close, then Install accepted: the dialog opens and the move waits; Continue makes it", () => {
    expect(closeRequest()).toBe("refused");
    acceptInstall();
    expect(flow()).toMatchObject({ screen: "config", heldMove: "start", installAccepted: false });
    // Still before the installation: a further close only asks again.
    expect(closeRequest()).toBe("refused");
    expect(events).toEqual([]);

    answerQuitDialog("Continue");
    expect(flow()).toMatchObject({ screen: "start", heldMove: undefined, installAccepted: true });
    expect(closeRequest()).toBe("refused");
    expect(events).toEqual(["InstallingClickQuit"]);
  });

  it("a close, then Install accepted, then Quit: the installation never starts", () => {
    page.host.on(Facility.windowRequestClose, () => null);
    closeRequest();
    acceptInstall();
    answerQuitDialog("Quit");
    expect(flow()).toMatchObject({ screen: "config", heldMove: "start", installAccepted: false });
    expect(closeRequest()).toBe("passed");
  });

  it("the accepted Install gives way to the engine's step; after a failed run a close asks again", () => {
    acceptInstall();
    useInstallState.setState({ step: "info" });
    expect(flow().installAccepted).toBe(false);
    expect(closeRequest()).toBe("refused");
    useInstallState.setState({ step: "none" });
    expect(closeRequest()).toBe("refused");
    expect(useQuitState.getState().openQuitDialog).toBe(true);
    expect(events).toEqual(["InstallingClickQuit"]);
  });

  it("Install counts once: a second one, or one held by the dialog, changes nothing", () => {
    acceptInstall();
    useInstallState.setState({ step: "info" });
    acceptInstall();
    expect(flow()).toMatchObject({ screen: "start", installAccepted: false });

    useInstallerFlow.setState(initial.flow, true);
    useQuitState.setState({ openQuitDialog: true });
    acceptInstall();
    acceptInstall();
    expect(flow()).toMatchObject({ screen: "config", heldMove: "start" });
  });

  it("success moves on to the finished screen, where a close passes", () => {
    acceptInstall();
    useInstallState.setState({ step: "installed" });
    installSucceeded();
    expect(flow()).toMatchObject({ screen: "finish", installAccepted: false });
    expect(closeRequest()).toBe("passed");
  });
});

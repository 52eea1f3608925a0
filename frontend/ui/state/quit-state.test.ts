import { afterEach, beforeEach, expect, it } from "vitest";
import type { CloseRequestedEvent } from "../../bridge/window";
import { fakePage } from "../../tests/support/fake-page";
import { useInstallState } from "./install-state";
import { closePolicy, useQuitState } from "./quit-state";

function closeRequest() {
  let refused = false;
  const event: CloseRequestedEvent = {
    preventDefault: () => void (refused = true),
    get defaultPrevented() {
      return refused;
    },
  };
  closePolicy(() => {})(event);
  return refused ? "refused" : "passed";
}

beforeEach(() => void fakePage());
afterEach(() => {
  useInstallState.setState({ step: "none" });
  useQuitState.setState({ quitting: false, openQuitDialog: false });
});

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

import { create, type StoreApi, type UseBoundStore } from "zustand";
import { DEFAULT_INSTALL_PATH, isWorkingStep, type InstallerEngine, type InstallStep } from "../../engine";

interface InstallState {
  step: InstallStep;
  installerPath: string;
}

/** Mirrors the engine's step and install location for the screens; made by createInstallState at load time. */
export let useInstallState: UseBoundStore<StoreApi<InstallState>>;

/** Makes the install state, idle at the default location; followEngine then ties it to an engine. */
export function createInstallState(): void {
  useInstallState = create<InstallState>()(() => ({
    step: "none",
    installerPath: DEFAULT_INSTALL_PATH,
  }));
}

/** Makes the install state follow `engine`: its every step, and its install location once started. */
export function followEngine(engine: InstallerEngine): void {
  useInstallState.setState({ step: engine.step, installerPath: engine.defaultInstallerPath });
  engine.setOnInstallerStep((step) => useInstallState.setState({ step }));
  engine.setOnInited(() => useInstallState.setState({ installerPath: engine.defaultInstallerPath }));
}

/** Steps in which no installation is running, so the window may close and the header shows. */
export const isIdleStep = (step: InstallStep) => !isWorkingStep(step);

// Load-time set-up, in this order: the installer engine, the analytics client, the test-mode state
// (reading its two keys), the install state (following the engine's steps), the quit state, and the
// window's close requests with the close policy on them. Everything start-up and the screens use is
// made here and handed to them; the state modules make nothing when they are imported.
import { InstallerEngine } from "../../engine";
import { Telemetry } from "../../telemetry";
import { createInstallState, followEngine } from "../state/install-state";
import { createInstallerFlow, guardWindowClose } from "../state/installer-flow";
import { createQuitState } from "../state/quit-state";
import { createTestModeState } from "../state/test-mode-state";
import type { Services } from "./services";

// The engine reports failed servers through telemetry, which builds its events from the engine.
const engine: InstallerEngine = new InstallerEngine((name, extras, mayFetchInfo) => telemetry.sendParse(name, extras, mayFetchInfo));
const telemetry = new Telemetry(engine);
createTestModeState();
createInstallState();
followEngine(engine);
createQuitState();
createInstallerFlow();
const closeRequests = guardWindowClose(telemetry);

export const services: Services = { engine, telemetry, closeRequests };

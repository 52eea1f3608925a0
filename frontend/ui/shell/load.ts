// Load-time set-up, in this order: the installer engine, the analytics client, the test-mode state,
// the install state (following the engine's steps) and the window's close requests with the close
// policy on them. Everything start-up and the screens use is made here and handed to them.
import { InstallerEngine } from "../../engine";
import { Telemetry } from "../../telemetry";
import "../state/test-mode-state";
import { followEngine } from "../state/install-state";
import { guardWindowClose } from "../state/installer-flow";
import type { Services } from "./services";

// The engine reports failed servers through telemetry, which builds its events from the engine.
const engine: InstallerEngine = new InstallerEngine((name, extras, mayFetchInfo) => telemetry.sendParse(name, extras, mayFetchInfo));
const telemetry = new Telemetry(engine);
followEngine(engine);
const closeRequests = guardWindowClose(telemetry);

export const services: Services = { engine, telemetry, closeRequests };

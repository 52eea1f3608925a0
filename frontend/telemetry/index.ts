// Telemetry: analytics events, error reports and the failure-log upload. No React here.
//
// sendParse(event, extras = {}, mayFetchInfo = true): Promise<void>
//     Fire-and-forget; never rejects. Publish it at start-up: `window.sendParse = sendParse` (the
//     engine's server walk reaches it through that global). Extras with "", 0, false, null or
//     undefined values are left out; the others are sent as text, cut at 900 UTF-16 units.
// sendInstallerFailLog(): Promise<void>
//     After "InstallFail": posts the captured log once per run; later calls only log it. Never rejects.
// loadUserId(): Promise<string>           machine identifier, "0000-0000-0000-0000" while unknown
// setLanguageProvider(() => code)         the active language sent with every event (default "en")
// buildEvent(event, extras, mayFetchInfo), reportEventError(record, failureText)
// Telemetry: the class behind these, for tests with their own engine and timing.

import { engine } from "../engine";
import { Telemetry } from "./telemetry";

export const telemetry = new Telemetry(engine);

export const sendParse = (event: string, extras?: Record<string, unknown>, mayFetchInfo?: boolean) =>
  telemetry.sendParse(event, extras, mayFetchInfo);
export const sendInstallerFailLog = () => telemetry.sendInstallerFailLog();
export const loadUserId = () => telemetry.loadUserId();
export const setLanguageProvider = (provider: () => string) => telemetry.setLanguageProvider(provider);
export const buildEvent = telemetry.buildEvent.bind(telemetry);
export const reportEventError = telemetry.reportEventError.bind(telemetry);

export { Telemetry, UNKNOWN_USER_ID, FAIL_LOG_REPEAT_MARK } from "./telemetry";
export { AnalyticsError, INSTALLATION_ID_KEY, type RetryTiming } from "./analytics-client";
export type { EventRecord, EventExtras, EventSource } from "./event-record";

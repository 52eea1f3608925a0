// Telemetry: analytics events, error reports and the failure-log upload. No React here.
//
// new Telemetry(engine, timing?): one per page load, made by the page's load-time set-up.
// sendParse(event, extras = {}, mayFetchInfo = true): Promise<void>
//     Fire-and-forget; never rejects. The page also publishes it as `window.sendParse`. Extras with
//     "", 0, false, null or undefined values are left out; the others are sent as text, cut at 900
//     UTF-16 units.
// sendInstallerFailLog(): Promise<void>
//     After "InstallFail": posts the captured log once per run; later calls only log it. Never rejects.
// whenSent(maxMs): Promise<void>          settles when nothing sent is on its way, or after maxMs
// loadUserId(): Promise<string>           machine identifier, "0000-0000-0000-0000" while unknown
// setLanguageProvider(() => code)         the active language sent with every event (default "en")
// buildEvent(event, extras, mayFetchInfo), reportEventError(record, failureText)

export { Telemetry, UNKNOWN_USER_ID, FAIL_LOG_REPEAT_MARK } from "./telemetry";
export { AnalyticsError, INSTALLATION_ID_KEY, type RetryTiming } from "./analytics-client";
export type { EventRecord, EventExtras, EventSource } from "./event-record";

// The installer engine: console capture, network access with proxy fallback, install information
// and the install pipeline. No React here; the screens build on this API.
//
// InstallerEngine (one per page load, made by the page's load-time set-up)
//   init(): Promise<void>                 start sequence (server time, install information); never fails
//   setOnInited(listener)                 start listener; called at once when init() is already over
//   setOnInstallerStep(listener)          step listener, called with every new InstallStep
//   installer({downloadProgress?, installerLang?}): Promise<void>
//                                         runs "info" → "download" → "verify_file" → "install" →
//                                         "clean" → "installed"; rejects with an InstallError (the
//                                         step is "none" again by then); callable again after a failure
//   open(): Promise<void>                 launches the installed application in installerLang
//   assertDiskSize(path, minimum = MIN_FREE_SPACE): Promise<boolean>   never fails
//   loadSystemInfo(refresh = false): Promise<SystemInfo>              cached get_system_info
//   step: InstallStep, inited: boolean, info: InstallInfo | undefined, safeDate: number (ms),
//   defaultInstallerPath: "/Applications", serverUrls: string[],
//   fetchInfo(), fetchServerTime(), queueServerUrls(tag, attempt)
//   new InstallerEngine(sendEvent): server events go to sendEvent (telemetry's sendParse).
//
// InstallError (extends Error): message, step, getSystemError() → "space" | undefined,
//   toString() → "InstallError {step: …, message: …}"
// DownloadProgress: {progress, progressTotal, total, transferSpeed} — one per received chunk.
//
// captureConsole()                        call once, early; every console call also lands in `logs`
// logs: string[]                          the captured log, first line "installer log"
// testSystemProxy(): Promise<void>        start-up proxy test; not awaited, never fails
// fetchWithProxyFallback(url, options), downloadWithProxyFallback(url, filePath, options)

export { InstallerEngine, DEFAULT_INSTALL_PATH, MIN_FREE_SPACE, WORK_FOLDER_NAME } from "./installer-engine";
export type { InstallerOptions } from "./installer-engine";
export { InstallError } from "./install-error";
export { INSTALL_STEPS, WORKING_STEPS, isWorkingStep, type InstallStep, type WorkingStep } from "./install-step";
export type { InstallInfo, EventSender, ServerWalkTag } from "./install-info";
export { TEST_MODE_KEY, TEST_SERVER_URL_KEY } from "./install-info";
export type { SystemInfo, DiskRecord } from "./system-info";
export { captureConsole, logs } from "./console-capture";
export {
  fetchWithProxyFallback,
  downloadWithProxyFallback,
  testSystemProxy,
  type DownloadProgress,
  type DownloadOptions,
} from "./http-fallback";
export { failureText } from "./failure";

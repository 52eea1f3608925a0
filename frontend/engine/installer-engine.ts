// The single object through which the screens install the product: the start sequence, the install
// pipeline with its steps, the launch, the disk-space check and the cached system information.

import { invoke } from "../bridge/host";
import { appCacheDir, join } from "../bridge/paths";
import { config } from "../config";
import { failureText } from "./failure";
import type { DownloadProgress } from "./http-fallback";
import { InstallError } from "./install-error";
import { InstallInfoSource, type InstallInfo } from "./install-info";
import { downloadResuming } from "./resuming-download";
import type { InstallStep } from "./install-step";
import type { SystemInfo } from "./system-info";
import { userAgent } from "./web-env";

/** The folder where the product is installed. */
export const DEFAULT_INSTALL_PATH = "/Applications";
/** Free space the install location needs: 500 MiB. */
export const MIN_FREE_SPACE = 524288000;
/** The work folder's name inside the per-application cache folder: "lumora-melodrift-installer". */
export const WORK_FOLDER_NAME = `${config.app_name.replace(/\s+/g, "-")}-installer`.toLowerCase();
const VERIFY_FAILED = "File validation failed, data inconsistent";

/** The downloaded archive with what the release description says it must be. */
interface DownloadedArchive {
  path: string;
  sha512: string;
  signature: string | undefined;
}

export interface InstallerOptions {
  downloadProgress?: (progress: DownloadProgress) => void;
  installerLang?: string;
  [other: string]: unknown;
}

/**
 * The archive's file name. The version comes from the network, so one that could lead the name out
 * of the work folder is refused rather than written elsewhere.
 */
export function archiveFileName(version: unknown): string {
  if (typeof version !== "string" || version === "") {
    throw new Error("install info has no version");
  }
  if (/[/\\\0]/.test(version) || version.includes("..")) {
    throw new Error(`install info version ${JSON.stringify(version)} is not usable in a file name`);
  }
  return `installer-${version}.zip`;
}

export class InstallerEngine extends InstallInfoSource {
  private _step: InstallStep = "none";
  private _installerStep: (step: InstallStep) => void = () => {};
  private _inited: () => void = () => {};
  private _installerPath = DEFAULT_INSTALL_PATH;
  private _installerFilePath: string | undefined;
  private _language = "en";
  private _systemInfoCall: Promise<SystemInfo> | undefined;
  private _workFolder: Promise<string> | undefined;
  inited = false;
  systemInfo: SystemInfo | undefined;

  get step(): InstallStep {
    return this._step;
  }

  get defaultInstallerPath(): string {
    return this._installerPath;
  }

  /** The start sequence: server time, then install information. Never fails. */
  async init(): Promise<void> {
    await this.fetchServerTime();
    try {
      await this.fetchInfo();
    } catch (failure) {
      console.warn("init fetchInfo ", failure);
    }
    try {
      this._inited();
    } catch (failure) {
      console.error("init listener", failure);
    }
    this.inited = true;
  }

  /** Stores the start listener; runs it at once when the start sequence is already over. */
  setOnInited(listener: () => void): void {
    this._inited = listener;
    if (this.inited) listener();
  }

  setOnInstallerStep(listener: (step: InstallStep) => void): void {
    this._installerStep = listener;
  }

  onInstallerStep(step: InstallStep): void {
    this._step = step;
    this._installerStep(step);
  }

  /**
   * Runs one installation from "info" to "installed". A failure at any step comes out as an
   * InstallError naming that step, after the step has gone back to "none".
   */
  async installer({ downloadProgress, installerLang }: InstallerOptions = {}): Promise<void> {
    if (installerLang) this._language = installerLang;
    try {
      this.onInstallerStep("info");
      if (!this._info) await this.fetchInfo();
      this.onInstallerStep("download");
      const archive = await this.download(downloadProgress);
      this.onInstallerStep("verify_file");
      await this.verify(archive);
      this.onInstallerStep("install");
      await this.install(archive.path);
      this.onInstallerStep("clean");
      await this.clean();
      this.onInstallerStep("installed");
    } catch (failure) {
      const error = new InstallError(failureText(failure), this._step);
      this.onInstallerStep("none");
      throw error;
    }
  }

  /** Asks the host to launch the installed application in the installation's language. */
  async open(): Promise<void> {
    const path = this._installerFilePath ?? (await join(this._installerPath, `${config.app_name}.app`));
    await invoke("mac_open_app", { path, lang: this._language });
  }

  /** True when the disk holding `path` has at least `minimum` bytes free; never fails. */
  async assertDiskSize(path: string, minimum: number = MIN_FREE_SPACE): Promise<boolean> {
    try {
      const { disks } = await this.loadSystemInfo(true);
      const lowerPath = path.toLowerCase();
      // The first disk in the record's order whose mount point begins the path decides.
      const disk = disks.find((d) => lowerPath.startsWith(d.mount_point.toLowerCase()));
      return disk !== undefined && disk.available_space >= minimum;
    } catch (failure) {
      console.warn("assertDiskSize", failure);
      return false;
    }
  }

  /**
   * The system-information record, asked from the host when `refresh` is set or none is cached.
   * Callers that ask while a query runs share it: the query can take seconds, and at start-up
   * several events want the record at once.
   */
  loadSystemInfo(refresh = false): Promise<SystemInfo> {
    if (this._systemInfoCall) return this._systemInfoCall;
    if (!refresh && this.systemInfo) return Promise.resolve(this.systemInfo);
    const call = invoke<SystemInfo>("get_system_info").then(
      (record) => {
        this.systemInfo = record;
        return record;
      },
    );
    this._systemInfoCall = call;
    const done = () => {
      if (this._systemInfoCall === call) this._systemInfoCall = undefined;
    };
    call.then(done, done);
    return call;
  }

  /** The work folder, worked out once per run; a failed attempt is tried again next time. */
  private workFolder(): Promise<string> {
    if (!this._workFolder) {
      const folder = appCacheDir().then((cache) => join(cache, WORK_FOLDER_NAME));
      folder.catch(() => {
        if (this._workFolder === folder) this._workFolder = undefined;
      });
      this._workFolder = folder;
    }
    return this._workFolder;
  }

  private async download(progress: InstallerOptions["downloadProgress"]): Promise<DownloadedArchive> {
    const folder = await this.workFolder();
    await invoke("fs_mkdir", { path: folder, recursive: true });
    const info: InstallInfo = this._info ?? (await this.fetchInfo());
    const output = await join(folder, archiveFileName(info.version));
    console.log("download output", output);
    const options = { progressHandler: progress, headers: { "User-Agent": userAgent() } };
    const archivePath = info.path;
    if (archivePath.startsWith("http")) {
      await downloadResuming(archivePath, output, options);
    } else {
      const relative = archivePath.startsWith("/") ? archivePath : `/${archivePath}`;
      await this.queueServerUrls("download_zip", (serverUrl) =>
        downloadResuming(`${serverUrl}${relative}`, output, options),
      );
    }
    return { path: output, sha512: info.sha512, signature: info.signature };
  }

  /**
   * The host checks the digest and, when it holds release keys, the signature; a refused signature
   * is its failure, whose text names the cause. A description without a signature leaves the
   * argument out, as before signatures existed.
   */
  private async verify({ path, sha512, signature }: DownloadedArchive): Promise<void> {
    const args = signature === undefined ? { filepath: path, sha512 } : { filepath: path, sha512, signature };
    const matches = await invoke<boolean>("verify_file", args);
    if (!matches) throw new Error(VERIFY_FAILED);
  }

  private async install(zipPath: string): Promise<void> {
    const placed = await invoke<string | null>("install_mac", { zipPath });
    console.log("install path", placed);
    this._installerFilePath = placed || undefined;
  }

  /** Removing the work folder is tidying up; its failure never fails the installation. */
  private async clean(): Promise<void> {
    try {
      await invoke("fs_remove", { dir: await this.workFolder() });
    } catch (failure) {
      console.warn("clean cache", failure);
    }
  }
}

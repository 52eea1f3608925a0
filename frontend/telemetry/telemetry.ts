// Analytics events with a one-way switch to the fallback server, error reports for events that
// could not be delivered anywhere, and the once-per-run failure log. Nothing here ever fails its
// caller: telemetry is fire-and-forget.

import { getVersion } from "../bridge/app";
import { invoke } from "../bridge/host";
import { fetch } from "../bridge/http";
import { platform } from "../bridge/platform";
import { config } from "../config";
import { failureText, fetchWithProxyFallback, logs } from "../engine";
import { postEvent, realTiming, type RetryTiming } from "./analytics-client";
import { eventRecord, type EventExtras, type EventRecord, type EventSource } from "./event-record";
import { errorReportBody, errorReportUrl, FAIL_LOG_CONTENT_TYPE, failLogForm, failLogUrl } from "./feedback";

/** The user identifier while the host has not given the machine's. */
export const UNKNOWN_USER_ID = "0000-0000-0000-0000";
export const FAIL_LOG_REPEAT_MARK = "[SEND_INSTALLER_FAIL_LOG]";

export class Telemetry {
  private onFallback = false;
  private uuid: string | undefined;
  private sended = false;
  private language: () => string = () => "en";
  /** Sends and reports not yet ended, so that quitting can give them a moment. */
  private readonly inFlight = new Set<Promise<unknown>>();

  constructor(
    private readonly source: EventSource,
    private readonly timing: RetryTiming = realTiming,
  ) {}

  /** Tells telemetry where to read the active language code sent with every event. */
  setLanguageProvider(provider: () => string): void {
    this.language = provider;
  }

  /** The machine identifier, asked again on every call until the host has given one. */
  async loadUserId(): Promise<string> {
    if (this.uuid) return this.uuid;
    try {
      const id = await invoke<string | null>("machine_uid");
      if (id) this.uuid = id;
    } catch (failure) {
      console.warn("machine_uid", failure);
    }
    return this.uuid ?? UNKNOWN_USER_ID;
  }

  /** Builds one event record; fails when the system information or the install information cannot be had. */
  async buildEvent(name: string, extras: EventExtras = {}, mayFetchInfo = true): Promise<EventRecord> {
    const system = await this.source.loadSystemInfo();
    const installerVersion = await getVersion();
    const userID = await this.loadUserId();
    let info = this.source.info;
    if (!info && mayFetchInfo) info = await this.source.fetchInfo();
    const { os } = platform();
    return eventRecord({ name, os, extras, system, info, installerVersion, userID, language: this.language(), time: this.source.safeDate });
  }

  /** Sends one event; resolves when it has been delivered or given up. Never fails. */
  sendParse(name: string, extras: EventExtras = {}, mayFetchInfo = true): Promise<void> {
    return this.track(this.deliver(name, extras, mayFetchInfo));
  }

  /**
   * Resolves once nothing sent is still on its way, or after `maxMs`, whichever comes first. Work
   * that starts while it waits (an error report for a failed event) is waited for too.
   */
  whenSent(maxMs: number): Promise<void> {
    return new Promise((resolve) => {
      const timer = setTimeout(resolve, maxMs);
      const check = () => {
        if (this.inFlight.size === 0) {
          clearTimeout(timer);
          resolve();
        } else {
          void Promise.allSettled([...this.inFlight]).then(check);
        }
      };
      check();
    });
  }

  private track<T>(work: Promise<T>): Promise<T> {
    this.inFlight.add(work);
    const done = () => this.inFlight.delete(work);
    work.then(done, done);
    return work;
  }

  private async deliver(name: string, extras: EventExtras, mayFetchInfo: boolean): Promise<void> {
    let record: EventRecord | undefined;
    try {
      record = await this.buildEvent(name, extras, mayFetchInfo);
      await postEvent(this.onFallback ? config.parse_fallback_server : config.parse_server, record, this.timing);
    } catch (failure) {
      // The current server is read now: an event that fails after another one has switched is
      // reported at once instead of being tried on the fallback server again.
      if (!this.onFallback) {
        this.onFallback = true;
        return this.deliver(name, extras, mayFetchInfo);
      }
      if (record) void this.track(this.reportEventError(record, String(failure))).catch(() => {});
    }
  }

  /** Sends an event that no analytics server took to the feedback server. */
  async reportEventError(record: EventRecord, failure: string): Promise<void> {
    const system = await this.source.loadSystemInfo();
    const installerVersion = await getVersion();
    const body = errorReportBody(record, failure, system, this.source.info, installerVersion);
    await fetchWithProxyFallback(errorReportUrl(), { method: "POST", body });
  }

  /**
   * Posts the captured log after a failed installation, once per run; later calls only write the log
   * to the console. Never fails.
   */
  sendInstallerFailLog(): Promise<void> {
    return this.track(this.postFailLog());
  }

  private async postFailLog(): Promise<void> {
    if (this.sended) {
      console.log(FAIL_LOG_REPEAT_MARK, logs.join("\n"));
      return;
    }
    this.sended = true;
    try {
      const system = await this.source.loadSystemInfo();
      const installerVersion = await getVersion();
      const userID = await this.loadUserId();
      const body = failLogForm(logs, system, installerVersion, userID, platform().os);
      await fetch(failLogUrl(), { method: "POST", headers: { "Content-Type": FAIL_LOG_CONTENT_TYPE }, body });
    } catch (failure) {
      console.warn("send installer fail log", failureText(failure));
    }
  }
}

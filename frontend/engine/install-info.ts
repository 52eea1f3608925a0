// The product's release description (latest-mac.yml on macOS), the walk over the update servers
// that serves both it and the archive download, and the clock offset taken from a server's date.

import { config, releaseDescriptionName } from "../config";
import { failureText } from "./failure";
import { fetchWithProxyFallback } from "./http-fallback";
import { localStore, userAgent } from "./web-env";

/**
 * The parsed release description. Only these members are read; the rest is kept as is. `signature`
 * is the publisher's signature of the archive, which only the host checks (with the keys built into
 * it); it is absent from descriptions published without one.
 */
export interface InstallInfo {
  version: string;
  path: string;
  sha512: string;
  signature?: string;
  [key: string]: unknown;
}

/** Sends one analytics event without being waited for (telemetry's sendParse in the page). */
export type EventSender = (name: string, extras?: Record<string, unknown>, mayFetchInfo?: boolean) => unknown;

/** Operation tags of the server walk. */
export type ServerWalkTag = "fetch_info" | "download_zip";

/** A server date closer than this to the local clock is not worth a correction. */
const CLOCK_TOLERANCE_MS = 6000;

/** Local-storage keys of the hidden test mode. */
export const TEST_MODE_KEY = "debug_test";
export const TEST_SERVER_URL_KEY = "debug_server_url";

/**
 * Longest release description read. The document is a few hundred bytes; anything near this is not
 * one, and reading it whole would stall the page.
 */
export const MAX_INSTALL_INFO_BYTES = 1024 * 1024;
/** The members the installer needs; a document without all three is not a release description. */
const REQUIRED_MEMBERS = ["version", "path", "sha512"] as const;

/** Bytes of `text` in UTF-8, counted only as far as needed to compare with `limit`. */
function exceedsUtf8Bytes(text: string, limit: number): boolean {
  // A UTF-16 unit takes one to three bytes, so the length alone often decides.
  if (text.length > limit) return true;
  if (text.length * 3 <= limit) return false;
  return new TextEncoder().encode(text).length > limit;
}

/**
 * Reads the release description. The three members the installer needs are taken as written, as
 * text, when YAML would make them a number or another non-text value (also through an alias), so
 * "2.0" names the archive installer-2.0.zip and not installer-2.zip. A document that lacks one of
 * them as a non-empty scalar is refused: a server's error page that happens to parse as YAML must
 * not pass for the release.
 * The YAML reader is a large module that only this needs, so it loads here instead of before the
 * welcome screen's first frame.
 */
export async function parseInstallInfo(text: string): Promise<InstallInfo> {
  const { parseDocument, isAlias, isScalar } = await import("yaml");
  const document = parseDocument(text);
  if (document.errors.length > 0) throw document.errors[0];
  const value: unknown = document.toJS();
  if (value === null || typeof value !== "object" || Array.isArray(value)) {
    throw new Error(`${releaseDescriptionName()} is not a mapping`);
  }
  /** A member's scalar as written, or "" for none, an empty one, a list or a mapping. */
  const written = (key: string): string => {
    let node: unknown = document.get(key, true);
    if (isAlias(node)) node = node.resolve(document);
    if (!isScalar(node) || node.value === null || node.value === undefined) return "";
    return typeof node.value === "string" ? node.value : (node.source ?? String(node.value));
  };
  const info = value as Record<string, unknown>;
  const missing: string[] = [];
  for (const key of REQUIRED_MEMBERS) {
    const text = written(key);
    if (text.trim() === "") missing.push(key);
    else info[key] = text;
  }
  if (missing.length > 0) {
    throw new Error(`${releaseDescriptionName()} is not a release description: no ${missing.join(", ")}`);
  }
  // Taken as written too; one that is empty or no text at all reaches the host as "", unsigned.
  if (document.has("signature")) info.signature = written("signature");
  return info as InstallInfo;
}

export class InstallInfoSource {
  protected _info: InstallInfo | undefined;
  protected _timeOffset = 0;

  constructor(private readonly sendEvent: EventSender) {}

  /** The install information, absent until a fetch succeeds. */
  get info(): InstallInfo | undefined {
    return this._info;
  }

  /** Milliseconds since the Unix epoch, corrected by the server's clock. */
  get safeDate(): number {
    return Date.now() + this._timeOffset;
  }

  /** The update servers, read afresh on every walk; test mode replaces them with its one URL. */
  get serverUrls(): string[] {
    const store = localStore();
    if (store?.getItem(TEST_MODE_KEY) === "true") return [store.getItem(TEST_SERVER_URL_KEY) ?? ""];
    return [...config.update_servers];
  }

  /**
   * Runs `attempt` on each update server in order until one yields. Reports every failed server and
   * a rescue by a later server; when all fail, fails with the last failure.
   */
  async queueServerUrls<T>(tag: ServerWalkTag, attempt: (serverUrl: string) => Promise<T>): Promise<T> {
    // Events of the information walk must not start another fetch of the information themselves.
    const mayFetchInfo = tag !== "fetch_info";
    let failed = false;
    let lastFailure: unknown = new Error("no update server");
    for (const serverUrl of this.serverUrls) {
      try {
        const result = await attempt(serverUrl);
        if (failed) this.report("UseSpareServerRequestSuccess", { eventInfo: serverUrl, eventInfo1: tag }, mayFetchInfo);
        return result;
      } catch (failure) {
        failed = true;
        lastFailure = failure;
        const extras = { eventInfo: serverUrl, eventInfo1: tag, eventInfo2: failureText(failure) };
        this.report("ServerRequestFailed", extras, mayFetchInfo);
      }
    }
    throw lastFailure;
  }

  /** Fetches the install information from the first update server that serves it. */
  fetchInfo(): Promise<InstallInfo> {
    return this.queueServerUrls("fetch_info", async (serverUrl) => {
      const url = `${serverUrl}/${releaseDescriptionName()}`;
      const response = await fetchWithProxyFallback(url, {
        method: "GET",
        headers: { "User-Agent": userAgent() },
        maxBodySize: MAX_INSTALL_INFO_BYTES,
      });
      if (!response.ok) {
        throw new Error(`fetch info fail code ${response.status} url ${response.url} message ${response.statusText}`);
      }
      const text = await response.text();
      // The host stops reading at the cap; the page holds to it too, whatever answered.
      if (exceedsUtf8Bytes(text, MAX_INSTALL_INFO_BYTES)) {
        throw new Error(`response body larger than ${MAX_INSTALL_INFO_BYTES} bytes for url (${url})`);
      }
      const info = await parseInstallInfo(text);
      this._info = info;
      console.info("install info", info);
      return info;
    });
  }

  /** Measures the local clock against the time server's "Date" header; never fails. */
  async fetchServerTime(): Promise<void> {
    try {
      const response = await fetchWithProxyFallback(config.time_server, { method: "OPTIONS" });
      const date = response.headers.get("date");
      if (date === null) return;
      const serverTime = Date.parse(date);
      const localTime = Date.now();
      if (Math.abs(serverTime - localTime) > CLOCK_TOLERANCE_MS) this._timeOffset = serverTime - localTime;
    } catch (failure) {
      console.warn("fetch server time", failure);
    }
  }

  private report(name: string, extras: Record<string, unknown>, mayFetchInfo: boolean): void {
    try {
      void Promise.resolve(this.sendEvent(name, extras, mayFetchInfo)).catch(() => {});
    } catch {
      // Telemetry never reaches the installation.
    }
  }
}

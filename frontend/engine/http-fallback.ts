// Network access with one direct retry. The most common network fault on users' machines is a system
// proxy that does not work; when the host says it could not send the request at all, the request is
// made once more with every proxy bypassed.

import { Channel } from "../bridge/channel";
import { invoke } from "../bridge/host";
import { fetch, type HttpRequestOptions, type HttpResponse } from "../bridge/http";
import { config, releaseDescriptionName } from "../config";
import { failureText } from "./failure";
import { randomUint32, userAgent } from "./web-env";

/** The phrase the host puts in every failure to connect or to send a request. */
const SEND_FAILURE_PHRASE = "sending request for url";

/**
 * Proxy named on the direct retry. The request's own host is on its no-proxy list, so it is never
 * contacted; it only replaces the system's proxy settings for that one request.
 */
const PLACEHOLDER_PROXY = "http://127.0.0.1:8080";

export function isSendFailure(failure: unknown): boolean {
  return failureText(failure).includes(SEND_FAILURE_PHRASE);
}

/** The host of a URL, with ":" and the port when the URL names one. */
export function urlAuthority(url: string): string {
  return url.split("/")[2] ?? "";
}

/**
 * Sends a request through the host's HTTP facility. An HTTP error status is a response, not a
 * failure. A send failure is retried once directly, unless the caller chose a proxy itself.
 */
export async function fetchWithProxyFallback(url: string, options: HttpRequestOptions = {}): Promise<HttpResponse> {
  try {
    return await fetch(url, options);
  } catch (failure) {
    if (options.proxy || !isSendFailure(failure)) throw failure;
    return fetch(url, { ...options, proxy: { all: { url: PLACEHOLDER_PROXY, noProxy: urlAuthority(url) } } });
  }
}

/** One progress message of the `download` command. */
export interface DownloadProgress {
  progress: number;
  progressTotal: number;
  total: number;
  transferSpeed: number;
}

export interface DownloadOptions {
  progressHandler?: (progress: DownloadProgress) => void;
  /** Request headers; a Map keeps its order. */
  headers?: Record<string, string> | Map<string, string>;
  body?: string;
  /** True makes the host use no proxy at all; set by the direct retry. */
  noProxy?: boolean;
  /** True lets the host continue a partial file it left at `filePath` for the same URL. */
  resume?: boolean;
}

/**
 * Downloads `url` into `filePath` with the host's `download` command. A send failure is retried
 * once with `noProxy`; each attempt has its own id and its own progress channel.
 */
export async function downloadWithProxyFallback(url: string, filePath: string, options: DownloadOptions = {}): Promise<unknown> {
  const channel = new Channel<DownloadProgress>((message) => options.progressHandler?.(message));
  const headers = options.headers instanceof Map ? Object.fromEntries(options.headers) : (options.headers ?? {});
  const args: Record<string, unknown> = { id: randomUint32(), url, filePath, onProgress: channel, headers };
  if (options.body !== undefined) args.body = options.body;
  if (options.noProxy !== undefined) args.noProxy = options.noProxy;
  if (options.resume !== undefined) args.resume = options.resume;
  try {
    return await invoke("download", args);
  } catch (failure) {
    if (options.noProxy || !isSendFailure(failure)) throw failure;
  } finally {
    channel.close();
  }
  return downloadWithProxyFallback(url, filePath, { ...options, noProxy: true });
}

/**
 * Writes to the captured log whether the system proxy reaches the first update server. Runs once
 * at start-up, is not awaited and never fails.
 */
export async function testSystemProxy(): Promise<void> {
  let proxy: string | null | undefined;
  try {
    proxy = await invoke<string | null>("get_system_proxy");
  } catch (failure) {
    console.warn("get_system_proxy", failure);
  }
  console.log("system proxy", proxy);
  if (!proxy) return;
  const url = `${config.update_servers[0]}/${releaseDescriptionName()}`;
  try {
    const response = await fetchWithProxyFallback(url, {
      method: "HEAD",
      headers: { "User-Agent": userAgent() },
      proxy: { all: { url: proxy } },
    });
    console.log("proxy test end, url", url, "response code", response.status);
  } catch (failure) {
    console.warn("proxy test error", failure);
  }
}

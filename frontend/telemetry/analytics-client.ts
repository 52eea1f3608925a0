// The analytics backend's HTTP protocol: one POST per event record, retried on no answer or a
// server error, with failures as a numeric code and a message.

import { fetch, type HttpResponse } from "../bridge/http";
import { config } from "../config";
import { failureText } from "../engine/failure";
import { localStore } from "../engine/web-env";
import { randomUuid } from "./uuid";

const MAX_ATTEMPTS = 5;
const BACKOFF_UNIT_MS = 125;
/** Prefix of the analytics client's keys in local storage. */
const STORAGE_PREFIX = "ryn-analytics/";
export const INSTALLATION_ID_KEY = `${STORAGE_PREFIX}${config.parse_application_id}/installationId`;

/** Failure codes of the backend's protocol. */
export const CONNECTION_FAILED = 100;
export const INVALID_JSON = 107;

/** A failed delivery, as the backend's protocol words it. */
export class AnalyticsError extends Error {
  constructor(
    readonly code: number,
    message: string,
  ) {
    super(message);
    this.name = "AnalyticsError";
  }

  /** The text form that travels in error reports. */
  override toString(): string {
    return `AnalyticsError {code: ${this.code}, message: ${this.message}}`;
  }
}

/** How the client waits between attempts; replaceable in tests. */
export interface RetryTiming {
  /** Uniform in [0, 1). */
  random(): number;
  sleep(ms: number): Promise<void>;
}

export const realTiming: RetryTiming = {
  random: Math.random,
  sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
};

/** Wait before attempt `attempt + 1`, for attempt 1 to 4: at most 250, 500, 1000, 2000 ms. */
export function backoffMs(attempt: number, random: number): number {
  return Math.round(BACKOFF_UNIT_MS * random * 2 ** attempt);
}

let memoryInstallationId: string | undefined;

/** The installation id: made once per machine, kept in local storage. */
export function installationId(): string {
  const store = localStore();
  const stored = store?.getItem(INSTALLATION_ID_KEY) ?? memoryInstallationId;
  if (stored) return stored;
  const made = randomUuid();
  if (store) store.setItem(INSTALLATION_ID_KEY, made);
  else memoryInstallationId = made;
  return made;
}

/** The compact JSON body: the record's fields in order, then the three members of the protocol. */
export function eventBody(record: object): string {
  return JSON.stringify({
    ...record,
    _ApplicationId: config.parse_application_id,
    _ClientVersion: config.parse_client_version,
    _InstallationId: installationId(),
  });
}

async function rejection(response: HttpResponse): Promise<AnalyticsError> {
  const body = await response.text();
  if (body === "") return new AnalyticsError(CONNECTION_FAILED, `the analytics server could not be reached (status ${response.status})`);
  let parsed: unknown;
  try {
    parsed = JSON.parse(body);
  } catch {
    return new AnalyticsError(INVALID_JSON, `the analytics server answered with invalid JSON: ${body}`);
  }
  const { code, error } = (parsed ?? {}) as { code?: unknown; error?: unknown };
  if (typeof code === "number" && error !== undefined) return new AnalyticsError(code, String(error));
  // JSON in a shape of its own (a proxy's or a gateway's refusal): still a refusal, quoted as such.
  return new AnalyticsError(INVALID_JSON, `the analytics server refused the event with status ${response.status}: ${body}`);
}

/** Delivers one record to `server` (a base URL ending in the backend's path); rejects with AnalyticsError. */
export async function postEvent(server: string, record: object, timing: RetryTiming = realTiming): Promise<void> {
  const url = `${server}/classes/${config.parse_event_name}`;
  const body = eventBody(record);
  for (let attempt = 1; ; attempt++) {
    let response: HttpResponse | undefined;
    let sendFailure: unknown;
    try {
      response = await fetch(url, { method: "POST", headers: { "Content-Type": "text/plain" }, body });
    } catch (failure) {
      sendFailure = failure;
    }
    const retryable = response === undefined || response.status >= 500;
    if (retryable && attempt < MAX_ATTEMPTS) {
      await timing.sleep(backoffMs(attempt, timing.random()));
      continue;
    }
    if (response === undefined) {
      throw new AnalyticsError(CONNECTION_FAILED, `the analytics server could not be reached: ${failureText(sendFailure)}`);
    }
    if (!response.ok) throw await rejection(response);
    const answer = await response.text();
    try {
      JSON.parse(answer);
      return;
    } catch {
      throw new AnalyticsError(INVALID_JSON, `the analytics server answered with invalid JSON: ${answer}`);
    }
  }
}

import { config } from "../config";
import type { InstallInfo, SystemInfo } from "../engine";

/** Longest extra value sent, in UTF-16 code units. */
export const MAX_EXTRA_LENGTH = 900;

/** What an event is built from: the engine's state (the one engine of the page in production). */
export interface EventSource {
  readonly info: InstallInfo | undefined;
  readonly safeDate: number;
  fetchInfo(): Promise<InstallInfo>;
  loadSystemInfo(refresh?: boolean): Promise<SystemInfo>;
}

/** Extra keys of one event, in the order they are sent. */
export type EventExtras = Record<string, unknown>;

/** One analytics event, fields in wire order, every value text. */
export interface EventRecord {
  event: string;
  name: string;
  os: string;
  osVersion: string;
  version: string;
  installerVersion: string;
  userID: string;
  language: string;
  device: string;
  eventTime: string;
  [extra: string]: string;
}

/** Drops empty, zero, false and absent values; turns the rest into text cut at 900 units. */
export function extraFields(extras: EventExtras): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [key, value] of Object.entries(extras)) {
    if (!value) continue;
    out[key] = String(value).slice(0, MAX_EXTRA_LENGTH);
  }
  return out;
}

export interface RecordInputs {
  name: string;
  /** The platform value `os` (bridge/platform.ts). */
  os: string;
  extras: EventExtras;
  system: SystemInfo;
  info: InstallInfo | undefined;
  installerVersion: string;
  userID: string;
  language: string;
  time: number;
}

export function eventRecord(inputs: RecordInputs): EventRecord {
  return {
    event: inputs.name,
    name: config.app_name,
    os: inputs.os,
    osVersion: inputs.system.os_version ?? "",
    version: inputs.info?.version ?? "",
    installerVersion: inputs.installerVersion,
    userID: inputs.userID,
    language: inputs.language,
    device: inputs.system.name || "unknown",
    eventTime: new Date(inputs.time).toISOString(),
    ...extraFields(inputs.extras),
  };
}

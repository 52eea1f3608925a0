// The two reports for the feedback server: an analytics event that could not be delivered, and the
// captured log of a failed installation.

import { config } from "../config";
import type { InstallInfo, SystemInfo } from "../engine";
import type { EventRecord } from "./event-record";

export const errorReportUrl = () => `${config.feedback_server}/parse/error/`;
export const failLogUrl = () => `${config.feedback_server}/feedback/software/`;
export const FAIL_LOG_CONTENT_TYPE = "application/x-www-form-urlencoded;charset=UTF-8";

/**
 * Body of the report for an undeliverable event: `os` as the event record has it, `os_version` as the
 * system-information record has it.
 */
export function errorReportBody(
  record: EventRecord,
  failure: string,
  system: SystemInfo,
  info: InstallInfo | undefined,
  installerVersion: string,
): string {
  return JSON.stringify({
    data: JSON.stringify(record),
    error: failure,
    userID: record.userID,
    os: record.os,
    os_version: system.os_version,
    product: config.app_name,
    version: info?.version ?? "",
    installerVersion,
    event: record.event ?? "",
  });
}

/** The failure-log form, URL-encoded with "+" for blanks; `os` is the platform value. */
export function failLogForm(logs: readonly string[], system: SystemInfo, installerVersion: string, userID: string, os: string): string {
  return new URLSearchParams([
    ["userID", userID],
    ["product", config.app_name],
    ["event", "installer"],
    ["content", `installer fail\n${logs[logs.length - 1] ?? ""}`],
    ["file", `${logs.join("\n")}\n${JSON.stringify(system)}`],
    ["version", installerVersion],
    ["os", os],
    ["os_version", system.os_version ?? ""],
    ["attachment", "[]"],
  ]).toString();
}

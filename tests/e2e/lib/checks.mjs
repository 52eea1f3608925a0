// What the end-to-end tests check again and again: the texts a person sees, the event records the
// analytics servers received, and the placed product bundle.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, lstatSync, readFileSync, readdirSync, readlinkSync, rmSync, statSync } from "node:fs";
import path from "node:path";
import { E2E_DIR } from "./servers.mjs";

const textTables = new Map();

/** The screen text `key` in language `lang`, as the page shows it (nested references resolved). */
export function text(key, lang = "en") {
  if (!textTables.has(lang)) {
    const file = path.join(E2E_DIR, "..", "..", "frontend", "locales", "texts", `${lang}.json`);
    textTables.set(lang, JSON.parse(readFileSync(file, "utf8")));
  }
  const raw = textTables.get(lang)[key] ?? text(key, "en");
  return raw.replace(/\$t\(app_name\)/g, "Lumora Melodrift").replace(/\$t\(app_domain\)/g, "Lumora");
}

const EVENT_FIELDS = [
  "event", "name", "os", "osVersion", "version", "installerVersion", "userID", "language", "device", "eventTime",
];

/**
 * Checks every analytics request of a run: the wire format, the record's fields in order and the
 * values that are the same for all events of one machine and release.
 */
export function checkEventRecords(events, { version }) {
  assert.ok(events.length > 0, "no analytics event arrived");
  const installationIds = new Set();
  const userIds = new Set();
  for (const record of events) {
    assert.equal(record.method, "POST");
    assert.equal(record.path, "/parse/classes/RynEvent");
    assert.equal(record.headers["content-type"], "text/plain");
    assert.ok(!/\s/.test(record.body.replace(/"(?:[^"\\]|\\.)*"/g, "")), `body is not compact: ${record.body}`);
    const body = record.json;
    const keys = Object.keys(body);
    assert.deepEqual(keys.slice(0, EVENT_FIELDS.length), EVENT_FIELDS, `fields of ${body.event}`);
    assert.deepEqual(keys.slice(-3), ["_ApplicationId", "_ClientVersion", "_InstallationId"]);
    assert.equal(body.name, "Lumora Melodrift");
    assert.equal(body.os, "mac");
    assert.equal(body.version, version, `version of ${body.event}`);
    assert.equal(body.installerVersion, "0.1.12");
    assert.match(body.eventTime, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    assert.ok(Math.abs(Date.parse(body.eventTime) - record.t) < 60000, "eventTime is far from the arrival time");
    assert.ok(body.device.length > 0);
    assert.equal(body._ApplicationId, "Hx7Rt2Lm9QwEz4Nb8Ky1Vd6Sg3Pj0Ua5Fc2Ho7Wk");
    assert.match(body._InstallationId, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    installationIds.add(body._InstallationId);
    userIds.add(body.userID);
    for (const value of Object.values(body)) assert.equal(typeof value, "string");
  }
  assert.equal(installationIds.size, 1, "one installation id for the whole run");
  assert.equal(userIds.size, 1, "one user id for the whole run");
}

/** Names of the events, in the order they were sent. */
export function eventNames(events) {
  return events.map((record) => record.json.event);
}

export function findEvent(events, name) {
  const found = events.find((record) => record.json.event === name);
  assert.ok(found, `event ${name} did not arrive; got ${eventNames(events).join(", ")}`);
  return found.json;
}

/** The placed bundle is complete: its program is executable and the framework links are links. */
export function checkPlacedBundle(bundle) {
  const program = path.join(bundle, "Contents", "MacOS", "lumora-melodrift");
  assert.ok(existsSync(program), `${program} missing`);
  assert.ok(statSync(program).mode & 0o111, "the product's program lost its execute bits");
  const framework = path.join(bundle, "Contents", "Frameworks", "Melodrift Core.framework");
  assert.ok(lstatSync(path.join(framework, "Versions", "Current")).isSymbolicLink(), "Versions/Current is no link");
  assert.equal(readlinkSync(path.join(framework, "Versions", "Current")), "A");
  assert.equal(readlinkSync(path.join(framework, "Melodrift Core")), "Versions/Current/Melodrift Core");
  assert.match(readFileSync(path.join(framework, "Melodrift Core"), "utf8"), /^melodrift core /);
}

/** Empties the private /Applications of this test run and makes it writable (or read-only). */
export function resetApplications({ writable = true } = {}) {
  execFileSync("mount", ["-o", "remount,rw", "/Applications"]);
  for (const entry of readdirSync("/Applications")) rmSync(path.join("/Applications", entry), { recursive: true, force: true });
  if (!writable) execFileSync("mount", ["-o", "remount,ro", "/Applications"]);
}

// The update server has no latest-mac.yml: the installation fails at "info" with its dialog; no
// event that needs the install information can be built, so only the server-failure events and
// one failure log leave the machine; a second failure posts no second log; Retry after the server
// is fixed installs.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { checkPlacedBundle, eventNames, findEvent, resetApplications, text } from "./lib/checks.mjs";
import { Installer, SYSTEM_BUNDLE } from "./lib/installer.mjs";
import { Servers, UPDATE_URL } from "./lib/servers.mjs";
import { sleep, waitFor } from "./lib/webdriver.mjs";

let servers;
let installer;

before(async () => {
  resetApplications();
  servers = await Servers.start({ rate: "4m" });
  servers.removeLatest();
  installer = await Installer.launch("info-missing");
});

after(async () => {
  await installer?.stop();
  await servers?.stop();
});

const failureLogs = () => servers.records().filter((r) => r.server === "feedback" && r.path === "/feedback/software/");

test("a missing release description fails at info, reports once, and Retry installs once it is back", async () => {
  await installer.waitText(text("install"));
  await installer.click(text("install"));
  await installer.waitText(text("hint_error_step_info"), { timeout: 30000 });
  await installer.screenshot("info-error");
  await waitFor("the failure log", () => failureLogs().length === 1);

  const form = failureLogs()[0].form;
  assert.deepEqual(Object.keys(form), ["userID", "product", "event", "content", "file", "version", "os", "os_version", "attachment"]);
  assert.equal(form.product, "Lumora Melodrift");
  assert.equal(form.event, "installer");
  assert.match(form.content, /^installer fail\n\S/);
  assert.match(form.file, /^installer log\n/);
  assert.match(form.file, /\]\[error\] installer fail InstallError \{step: info, message: fetch info fail code 404 url /);
  assert.equal(form.version, "0.1.12");
  assert.equal(form.os, "mac");
  assert.equal(form.attachment, "[]");
  assert.ok(JSON.parse(form.file.slice(form.file.lastIndexOf("\n") + 1)).disks, "the form's file ends with the system information");

  await installer.click(text("retry"));
  await installer.waitText(text("hint_error_step_info"), { timeout: 30000 });
  await sleep(2000);
  assert.equal(failureLogs().length, 1, "a second failure in the same run posted a second failure log");

  // Every event of the run so far needs the install information except the server-failure events,
  // which are built without it (version ""); the others are dropped.
  const events = servers.events();
  assert.ok(events.length > 0);
  for (const record of events) {
    assert.equal(record.json.event, "ServerRequestFailed");
    assert.equal(record.json.version, "");
    assert.equal(record.json.eventInfo, UPDATE_URL);
    assert.equal(record.json.eventInfo1, "fetch_info");
    assert.match(record.json.eventInfo2, /^fetch info fail code 404 url .*latest-mac\.yml message Not Found$/);
  }
  assert.deepEqual(servers.records().filter((r) => r.server === "feedback" && r.path !== "/feedback/software/"), []);

  servers.publishRelease();
  const before = servers.records().length;
  await installer.click(text("retry"));
  await installer.waitText(text("start_now"), { timeout: 30000 });
  await installer.screenshot("finished-after-retry");
  checkPlacedBundle(SYSTEM_BUNDLE);

  // The analytics client moved to the fallback server for the rest of the run.
  await waitFor("InstallSuccess", () => eventNames(servers.events()).includes("InstallSuccess"));
  const later = servers.records().slice(before).filter((r) => r.server.startsWith("analytics"));
  assert.deepEqual(later.map((r) => r.json.event), ["StartInstall", "InstallSuccess"]);
  assert.ok(later.every((r) => r.server === "analytics-fallback"));
  assert.equal(findEvent(servers.events(), "InstallSuccess").version, servers.release().version);
  assert.equal(failureLogs().length, 1);
});

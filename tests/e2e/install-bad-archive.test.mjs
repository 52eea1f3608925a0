// A download whose digest does not match fails at verification; a corrupt archive whose digest does
// match fails at placement. Quit in the error dialog then ends the installer without the thank-you
// page. The primary analytics server rejects everything here, so the events move to the fallback.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, test } from "node:test";
import { findEvent, resetApplications, text } from "./lib/checks.mjs";
import { Installer } from "./lib/installer.mjs";
import { PORTS, Servers } from "./lib/servers.mjs";
import { waitFor } from "./lib/webdriver.mjs";
import { dialogMessage } from "./lib/screens.mjs";

let servers;
let installer;
let corrupt;

before(async () => {
  resetApplications();
  servers = await Servers.start({ rate: "4m" });
  await servers.tellToFail(PORTS.analyticsPrimary, 400);
  // The release names the digest of a truncated archive while the server still serves the good
  // one; the installer keeps the release it reads at start-up, so swapping the served file later
  // gives a matching digest over a corrupt archive. Written before the launch: the start-up reads
  // the release at once.
  const good = readFileSync(servers.archivePath());
  corrupt = good.subarray(0, Math.floor(good.length * 0.6));
  // Signed by the publisher too: a bad archive that was published, which only placement can catch.
  servers.writeLatest(servers.signed(corrupt));
  installer = await Installer.launch("bad-archive");
});

after(async () => {
  await installer?.stop();
  await servers?.stop();
});

test("a wrong digest fails the check, a corrupt archive fails the placement, Quit ends the installer", async () => {
  await installer.waitText(text("install"));
  await installer.click(text("install"));
  assert.match(await dialogMessage(installer, text("install_faild")), new RegExp(text("hint_error_step_verify_file").replace(/\./g, "\\.")));
  await installer.screenshot("verify-error");
  await waitFor("InstallFail at verify_file", () => servers.events().some((r) => r.json.event === "InstallFail"));
  const verifyFail = findEvent(servers.events(), "InstallFail");
  assert.equal(verifyFail.setp, "verify_file");
  assert.equal(verifyFail.error, "File validation failed, data inconsistent");

  servers.serveArchive(corrupt);
  await installer.click(text("retry"));
  await installer.waitText(text("hint_error_step_install"), { timeout: 30000 });
  await installer.screenshot("install-error");
  await waitFor("the second InstallFail", () => servers.events().filter((r) => r.json.event === "InstallFail").length === 2);
  const installFail = servers.events().filter((r) => r.json.event === "InstallFail")[1].json;
  assert.equal(installFail.setp, "install");
  assert.match(installFail.error, /^Applications: code: 2, stdout: /);

  await installer.clickToExit(text("quit"));
  assert.deepEqual(installer.openedUrls(), [], "quitting after a failure opened a page");
});

test("a rejecting primary analytics server moves every event to the fallback, once for the whole run", () => {
  const events = servers.events();
  const on = (server) => events.filter((r) => r.server === server).map((r) => r.json.event);
  const reported = servers.records()
    .filter((r) => r.server === "feedback" && r.path === "/parse/error/")
    .map((r) => JSON.parse(r.json.data).event);
  // The two start events are in flight together: the first rejection switches servers; an event
  // rejected after the switch is reported instead of being sent again.
  const primary = on("analytics-primary");
  assert.ok(primary.length >= 1 && primary.length <= 2, `primary got ${primary}`);
  for (const name of primary) assert.ok(["OpenInstallationPackage", "FirstOpenInstallationPackage"].includes(name));
  assert.deepEqual([...on("analytics-fallback"), ...reported].filter((name) => name.includes("Open")).sort(),
    ["FirstOpenInstallationPackage", "OpenInstallationPackage"]);
  assert.equal(reported.length, primary.length - 1);
  assert.deepEqual(on("analytics-fallback").filter((name) => !name.includes("Open")),
    ["StartInstall", "InstallFail", "StartInstall", "InstallFail"]);
});

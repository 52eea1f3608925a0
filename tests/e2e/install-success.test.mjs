// A whole installation as a person makes it: switch to German, open the licence link, Install,
// watch the download move, Start Now; the product is placed with its links, started in German,
// and every event of the run arrives with its fields.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { after, before, test } from "node:test";
import { checkEventRecords, checkPlacedBundle, eventNames, findEvent, resetApplications, text } from "./lib/checks.mjs";
import { Installer, SYSTEM_BUNDLE } from "./lib/installer.mjs";
import { Servers } from "./lib/servers.mjs";
import { sleep, waitFor } from "./lib/webdriver.mjs";
import { chooseLanguage, readProgress } from "./lib/screens.mjs";

let servers;
let installer;

before(async () => {
  resetApplications();
  servers = await Servers.start({ rate: "512k" });
  installer = await Installer.launch("success");
});

after(async () => {
  await installer?.stop();
  await servers?.stop();
});

test("installs in German, starts the product with START_LANG=de and reports every step", async () => {
  const { version } = servers.release();
  await installer.waitText(text("install"));
  await waitFor("the start events", () => servers.events().length >= 2);
  await installer.screenshot("welcome");

  await chooseLanguage(installer, "Deutsch");
  await installer.waitText(text("install", "de"));
  await installer.screenshot("welcome-de");

  await installer.click("Endbenutzer-Lizenzvereinbarung");
  await waitFor("the licence link to open", () => installer.openedUrls().length === 1);
  assert.deepEqual(installer.openedUrls(), ["https://de.lumora.app/eula/"]);

  await installer.click(text("install", "de"));
  await installer.waitText(text("hint_installer_step_download", "de"));
  const samples = [];
  while (samples.length < 200) {
    const progress = await readProgress(installer);
    if (!progress.downloading) break;
    samples.push(progress);
    if (samples.length === 3) await installer.screenshot("downloading");
    await sleep(250);
  }
  const percents = [...new Set(samples.map((s) => s.percent).filter((p) => p !== undefined))];
  assert.ok(percents.length >= 3, `the percentage hardly moved: ${percents}`);
  assert.deepEqual(percents, [...percents].sort((a, b) => a - b), "the percentage went backwards");
  const speeds = samples.map((s) => s.speed).filter((s) => s && !/^0 B/.test(s));
  assert.ok(speeds.length > 0, `no transfer speed shown: ${samples.map((s) => s.speed)}`);
  for (const speed of speeds) assert.match(speed, /^\d+\.\d (B|KB|MB)\/s$/);

  await installer.waitText(text("start_now", "de"), { timeout: 30000 });
  await installer.screenshot("finished");
  checkPlacedBundle(SYSTEM_BUNDLE);
  assert.ok(!existsSync(installer.workFolder()), "the work folder was not removed");

  await installer.click(text("start_now", "de"));
  await waitFor("the product to start", () => installer.productStarts().length === 1);
  assert.equal(installer.productStarts()[0].lang, "de");
  await installer.waitExit();
  await waitFor("the thank-you page", () => installer.openedUrls().length === 2);
  assert.equal(installer.openedUrls()[1], "https://de.lumora.app/thankyou/install-melodrift-mac/");

  await waitFor("the OpenApp event", () => eventNames(servers.events()).includes("OpenApp"));
  const events = servers.events();
  checkEventRecords(events, { version });
  // The two start events are sent together; which one is built first is not fixed.
  assert.deepEqual(eventNames(events).slice(0, 2).sort(), ["FirstOpenInstallationPackage", "OpenInstallationPackage"]);
  assert.deepEqual(eventNames(events).slice(2), [
    "SelectLanguage",
    "ClickLicenseAgreement",
    "StartInstall",
    "InstallSuccess",
    "OpenApp",
  ]);
  assert.ok(events.every((record) => record.server === "analytics-primary"));
  assert.deepEqual(events.map((record) => record.json.language), ["en", "en", "de", "de", "de", "de", "de"]);
  assert.equal(findEvent(events, "SelectLanguage").eventInfo, "de");
  assert.equal(findEvent(events, "ClickLicenseAgreement").eventInfo, "https://de.lumora.app/eula/");
  const start = findEvent(events, "StartInstall");
  assert.equal(start.eventInfo, "/Applications");
  assert.equal(start.eventInfo1, "no");
  const seconds = Number(findEvent(events, "InstallSuccess").eventInfo);
  assert.ok(seconds > 2 && seconds < 60, `InstallSuccess duration ${seconds}`);
  assert.ok(!("eventInfo" in findEvent(events, "OpenApp")));
  assert.deepEqual(servers.records().filter((r) => r.server === "feedback"), [], "nothing is reported on success");
});

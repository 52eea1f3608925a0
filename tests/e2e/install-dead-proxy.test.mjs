// The system proxy points at a closed port: every request first fails through it and the direct
// retry gets through, so the installation completes. Analytics requests have no direct retry, so
// each event ends as an error report on the feedback server, which has one. /Applications is
// read-only here, so the product lands in the user's Applications folder.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { after, before, test } from "node:test";
import { checkPlacedBundle, resetApplications, text } from "./lib/checks.mjs";
import { Installer } from "./lib/installer.mjs";
import { closedPort, Servers } from "./lib/servers.mjs";
import { waitFor } from "./lib/webdriver.mjs";

let servers;
let installer;

before(async () => {
  resetApplications({ writable: false });
  servers = await Servers.start({ rate: "4m" });
  const proxy = `http://127.0.0.1:${await closedPort()}`;
  installer = await Installer.launch("dead-proxy", {
    env: {
      HTTP_PROXY: proxy, HTTPS_PROXY: proxy, http_proxy: proxy, https_proxy: proxy,
      // The window's link to WebKitWebDriver is GIO networking, which would obey the dead proxy
      // too; the installer's own proxy lookup and transfers do not go through GIO.
      GIO_USE_PROXY_RESOLVER: "dummy",
    },
  });
});

after(async () => {
  await installer?.stop();
  await servers?.stop();
  resetApplications();
});

const reports = () => servers.records().filter((r) => r.server === "feedback" && r.path === "/parse/error/");
const reported = () => reports().map((r) => JSON.parse(r.json.data).event);

test("a dead system proxy costs one failed attempt per request and the installation still completes", async () => {
  await installer.waitText(text("install"));
  await installer.click(text("install"));
  await installer.waitText(text("start_now"), { timeout: 45000 });
  await installer.screenshot("finished");

  assert.ok(!existsSync("/Applications/Lumora Melodrift.app"));
  checkPlacedBundle(installer.userBundle());
  const { path: archive } = servers.release();
  const fetched = servers.updateRequests().filter((r) => r.method === "GET").map((r) => `${r.path} ${r.status}`);
  assert.deepEqual(fetched.filter((line) => line.includes(archive)), [`/melodrift-update-mac/${archive} 200`]);
  assert.ok(fetched.includes("/melodrift-update-mac/latest-mac.yml 200"));

  // Each event spends its five attempts on each analytics server before it is reported; wait for
  // them before Start Now ends the installer.
  const expected = ["OpenInstallationPackage", "FirstOpenInstallationPackage", "StartInstall", "InstallSuccess"];
  await waitFor(`error reports for ${expected}`, () => expected.every((e) => reported().includes(e)), { timeout: 40000 });

  await installer.click(text("start_now"));
  await waitFor("the product to start", () => installer.productStarts().length === 1);
  assert.equal(installer.productStarts()[0].lang, "en");
  await installer.waitExit();

  assert.deepEqual(servers.records().filter((r) => r.server.startsWith("analytics")), [], "an analytics request got past the dead proxy");
  for (const record of reports()) {
    const body = record.json;
    assert.equal(record.method, "POST");
    assert.deepEqual(Object.keys(body), ["data", "error", "userID", "os", "os_version", "product", "version", "installerVersion", "event"]);
    assert.equal(body.event, JSON.parse(body.data).event);
    assert.equal(body.product, "Lumora Melodrift");
    assert.equal(body.installerVersion, "0.1.12");
    assert.match(body.error, /100/);
  }
  assert.equal(new Set(reported()).size, reports().length, "an event was reported twice");
});

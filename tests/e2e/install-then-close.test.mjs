// Install and, at once, the window manager's close control, with the real (fast) disk check: whichever
// the page hears first decides, and the quit dialog never stands over a running installation.
// Close first: the dialog asks and the installation waits for Continue. Install first: the close is
// refused and reported as during the installation.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { eventNames, resetApplications, text } from "./lib/checks.mjs";
import { Installer } from "./lib/installer.mjs";
import { Servers } from "./lib/servers.mjs";
import { sleep, waitFor } from "./lib/webdriver.mjs";

let servers;
let installer;

before(async () => {
  resetApplications();
  servers = await Servers.start({ rate: "256k" });
  installer = await Installer.launch("install-then-close");
});

after(async () => {
  await installer?.stop();
  await servers?.stop();
});

const names = () => eventNames(servers.events());

/** What shows now: the quit dialog, the progress screen. */
const shown = (installer) =>
  installer.session.execute(
    `return {
      quitDialog: [...document.querySelectorAll("[role=dialog]")].some((d) => d.textContent.includes(arguments[0])),
      progress: document.querySelector(".progress") !== null,
    };`,
    [text("quit_install")],
  );

/** Samples what shows for `ms`; fails at once when the quit dialog stands over the progress screen. */
async function neverDialogOverProgress(ms) {
  const seen = [];
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
    const now = await shown(installer);
    assert.ok(!(now.quitDialog && now.progress), `the quit dialog over the installation after ${JSON.stringify(seen)}`);
    seen.push(now);
  }
  return seen;
}

test("Install and a close at once: the quit dialog never stands over a running installation", async (t) => {
  await installer.waitText(text("install"));
  await installer.session.execute("document.querySelector('.welcome-install').click()");
  installer.requestClose();
  const seen = await neverDialogOverProgress(3000);

  if (seen.some((s) => s.quitDialog)) {
    t.diagnostic("the close came first");
    // Nothing starts until the answer.
    assert.ok(!seen.some((s) => s.progress), "the installation started under the quit dialog");
    assert.ok(!names().includes("StartInstall"));
    await installer.click(text("continue"));
  } else {
    t.diagnostic("Install came first");
    await waitFor("InstallingClickQuit", () => names().includes("InstallingClickQuit"));
  }
  await waitFor("the download to be under way", async () => (await shown(installer)).progress && names().includes("StartInstall"));
  installer.requestClose();
  await waitFor("InstallingClickQuit", () => names().includes("InstallingClickQuit"));
  await neverDialogOverProgress(1500);
  assert.ok(installer.running(), "the window closed during the installation");
  await installer.screenshot("close-refused");
});

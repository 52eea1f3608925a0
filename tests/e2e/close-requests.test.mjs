// What the window manager's close control does at each stage: on the welcome screen it asks with the
// quit dialog, during the download it is refused and reported, on the finished screen it closes and
// opens the thank-you page.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { eventNames, resetApplications, text } from "./lib/checks.mjs";
import { Installer } from "./lib/installer.mjs";
import { Servers } from "./lib/servers.mjs";
import { sleep, waitFor } from "./lib/webdriver.mjs";
import { readProgress } from "./lib/screens.mjs";

let servers;
let installer;

before(async () => {
  resetApplications();
  servers = await Servers.start({ rate: "256k" });
  installer = await Installer.launch("close");
});

after(async () => {
  await installer?.stop();
  await servers?.stop();
});

const names = () => eventNames(servers.events());

test("close requests: quit dialog on welcome, refused while downloading, thank-you page when finished", async () => {
  await installer.waitText(text("install"));
  installer.requestClose();
  await installer.waitText(text("quit_install"));
  await installer.screenshot("quit-dialog");
  await installer.click(text("continue"));
  await waitFor("QuitDialogClickCnacel", () => names().includes("QuitDialogClickCnacel"));
  assert.ok(!names().includes("QuitDialogClickQuit"));
  assert.ok(installer.running());

  await installer.click(text("install"));
  await waitFor("the download to be under way", async () => (await readProgress(installer)).downloading);
  installer.requestClose();
  await waitFor("InstallingClickQuit", () => names().includes("InstallingClickQuit"));
  await sleep(500);
  assert.ok(installer.running(), "the window closed during the download");
  assert.ok((await readProgress(installer)).downloading, "the download stopped after a refused close");
  assert.equal(await installer.session.visible(`//*[normalize-space(.)='${text("quit_install")}']`), undefined,
    "a refused close during the installation must not open the quit dialog");
  await installer.screenshot("close-refused");

  await installer.waitText(text("start_now"), { timeout: 45000 });
  installer.requestClose();
  await installer.waitExit();
  assert.deepEqual(installer.openedUrls(), ["https://www.lumora.app/thankyou/install-melodrift-mac/"]);
  assert.equal(installer.productStarts().length, 0);
});

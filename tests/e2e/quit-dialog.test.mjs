// Quit in the quit dialog ends the installer only after its two events have reached the analytics
// server: a closing window gives the events still on their way a moment.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { eventNames, resetApplications, text } from "./lib/checks.mjs";
import { Installer } from "./lib/installer.mjs";
import { Servers } from "./lib/servers.mjs";
import { waitFor } from "./lib/webdriver.mjs";

let servers;
let installer;

before(async () => {
  resetApplications();
  servers = await Servers.start({ rate: "4m" });
  installer = await Installer.launch("quit-dialog");
});

after(async () => {
  await installer?.stop();
  await servers?.stop();
});

const names = () => eventNames(servers.events());

test("Quit in the quit dialog: both of its events arrive before the installer ends", async () => {
  await installer.waitText(text("install"));
  await waitFor("the start event", () => names().includes("OpenInstallationPackage"));
  installer.requestClose();
  await installer.waitText(text("quit_install"));
  await installer.clickToExit(text("quit"));
  assert.deepEqual(names().filter((name) => name.startsWith("QuitDialog")).sort(), ["QuitDialogClickCnacel", "QuitDialogClickQuit"]);
});

// A connection that drops three times in the middle of the archive (at 30, 60 and 90 %, through the
// cutting relay in front of nginx): the installer continues each time where the bytes stopped, the
// bar never goes back, no error dialog appears (Retry is never needed) and the run ends installed
// with the events of a plain success.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { statSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { eventNames, resetApplications, text } from "./lib/checks.mjs";
import { Installer } from "./lib/installer.mjs";
import { E2E_DIR, PORTS, portOpen, Servers } from "./lib/servers.mjs";
import { sleep, waitFor } from "./lib/webdriver.mjs";
import { readProgress } from "./lib/screens.mjs";

const RELAY_PORT = 18084;
const relayUrl = (route) => `http://127.0.0.1:${RELAY_PORT}${route}`;

let servers;
let relay;
let installer;
let size;

before(async () => {
  resetApplications();
  servers = await Servers.start({ rate: "512k" });
  relay = spawn("python3", [path.join(E2E_DIR, "..", "support", "cutting_relay.py"), String(RELAY_PORT), String(PORTS.update)], { stdio: "ignore" });
  await waitFor("the relay", () => portOpen(RELAY_PORT), { timeout: 10000 });
  size = statSync(servers.archivePath()).size;
  const cuts = [0.3, 0.6, 0.9].map((share) => Math.floor(size * share));
  assert.ok((await fetch(relayUrl(`/__cut?at=${cuts.join(",")}`))).ok);
  // A full URL as the archive's path is fetched as it is: through the relay.
  const { path: archive } = servers.release();
  servers.writeLatest({ path: relayUrl(`/melodrift-update-mac/${archive}`) });
  installer = await Installer.launch("resumed");
});

after(async () => {
  await installer?.stop();
  if (relay && relay.exitCode === null) {
    const exited = new Promise((resolve) => relay.once("exit", resolve));
    relay.kill("SIGTERM");
    await exited;
  }
  await servers?.stop();
});

test("a download cut three times goes on from where it stopped and installs without Retry", async () => {
  await installer.waitText(text("install"));
  await installer.click(text("install"));
  await installer.waitText(text("hint_installer_step_download"));
  const samples = [];
  while (samples.length < 400) {
    const progress = await readProgress(installer);
    if (!progress.downloading) break;
    if (progress.percent !== undefined) samples.push(progress.percent);
    await sleep(100);
  }
  assert.ok(new Set(samples).size >= 3, `the percentage hardly moved: ${samples}`);
  assert.deepEqual(samples, [...samples].sort((a, b) => a - b), `the bar went back: ${samples}`);

  await installer.waitText(text("start_now"), { timeout: 60000 });
  await installer.screenshot("resumed-finished");
  assert.ok(!(await installer.session.execute(`return !!document.querySelector("[role=dialog], [role=alertdialog]")`)), "a dialog is open");

  const { connections, bytes } = await (await fetch(relayUrl("/__stats"))).json();
  assert.deepEqual(connections.map(([, status]) => status), [200, 206, 206, 206]);
  assert.ok(bytes <= size * 1.05, `${bytes} bytes passed on for ${size}`);
  await waitFor("InstallSuccess", () => eventNames(servers.events()).includes("InstallSuccess"));
  const names = eventNames(servers.events());
  for (const name of ["ServerRequestFailed", "InstallFail", "UseSpareServerRequestSuccess"]) assert.ok(!names.includes(name), `${name} was sent`);
});

// The demo behind scripts/demo: starts the loopback servers with the demo product and then either
// opens the installer window for a person ("window") or walks one installation by itself through
// WebKitWebDriver ("walk": Install, wait, Start Now), saving a screenshot of every screen. At the
// end it prints where everything is and what the servers received, and stops what it started.
import { spawn } from "node:child_process";
import { once } from "node:events";
import { existsSync } from "node:fs";
import path from "node:path";
import { text } from "./lib/checks.mjs";
import { Installer, installerExecutable, screenshotDir, SYSTEM_BUNDLE } from "./lib/installer.mjs";
import { readProgress } from "./lib/screens.mjs";
import { Servers } from "./lib/servers.mjs";
import { sleep, waitFor } from "./lib/webdriver.mjs";

const mode = process.argv[2];
if (mode !== "window" && mode !== "walk") {
  console.error("usage: demo.mjs window|walk");
  process.exit(2);
}

function describe(record) {
  if (record.json?.event && record.server.startsWith("analytics")) {
    const extras = Object.entries(record.json)
      .filter(([key]) => key.startsWith("eventInfo") || key === "error" || key === "setp")
      .map(([key, value]) => `${key}=${JSON.stringify(value)}`);
    return `${record.json.event} [${record.json.language}] ${extras.join(" ")}`;
  }
  if (record.form) return `failure log: ${record.form.content.replace(/\n/g, " / ")}`;
  if (record.json?.data) return `error report for ${JSON.parse(record.json.data).event}: ${record.json.error}`;
  return record.body.slice(0, 120);
}

function printReceived(servers) {
  console.log("\nWhat the servers received:");
  for (const request of servers.updateRequests()) console.log(`  update server   ${request.method} ${request.path} -> ${request.status}`);
  for (const record of servers.records()) {
    console.log(`  ${record.server.padEnd(18)} ${record.method} ${record.path}  ${describe(record)}`);
  }
}

async function walk(servers) {
  const installer = await Installer.launch("demo");
  const shots = [];
  try {
    const shoot = async (label) => shots.push(await installer.screenshot(label));
    await installer.waitText(text("install"));
    await sleep(500);
    await shoot("welcome");
    await installer.click(text("install"));
    await installer.waitText(text("hint_installer_step_download"));
    await waitFor("some progress", async () => (await readProgress(installer)).percent > 20);
    await shoot("progress");
    await installer.waitText(text("start_now"), { timeout: 60000 });
    await shoot("finished");
    const placed = [SYSTEM_BUNDLE, installer.userBundle()].find((bundle) => existsSync(bundle));
    console.log(`\nThe product was placed at ${placed ?? "(nowhere?)"}.`);
    await installer.click(text("start_now"));
    await waitFor("the product to start", () => installer.productStarts().length > 0, { timeout: 15000 });
    const product = installer.productStarts()[0];
    await waitFor("the product's window", async () => shots.push(await installer.screenshot("product", product.pid)));
    await installer.waitExit();
    console.log(`\nThe product was started with START_LANG=${product.lang}.`);
    console.log(`Links handed to the browser (recorded by a stand-in): ${installer.openedUrls().join(", ") || "none"}`);
    await sleep(1000);
  } finally {
    await installer.stop();
  }
  console.log(`\nScreenshots (${screenshotDir()}):`);
  for (const shot of shots) console.log(`  ${path.basename(shot)}`);
}

async function openWindow() {
  console.log("The installer window is open; close it to end the demo.");
  const child = spawn(installerExecutable(), [], { stdio: "inherit" });
  await once(child, "exit");
}

const servers = await Servers.start({ rate: "1m" });
try {
  console.log(`Update server: http://127.0.0.1:18080/melodrift-update-mac/ (demo product ${servers.release().version})`);
  console.log("Analytics: 127.0.0.1:18081 (primary), 127.0.0.1:18082 (fallback); feedback: 127.0.0.1:18083");
  if (mode === "walk") await walk(servers);
  else await openWindow();
  printReceived(servers);
} finally {
  await servers.stop();
}

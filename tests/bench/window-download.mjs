// The `download` command through the real window, against `curl -o` and the command-line harness,
// all fetching the same file from one server, in turns, best of RUNS each; then the window's peak
// memory for two file sizes. Prints `name: value` lines.
//
// The window route is the installer itself, started by WebKitWebDriver with --automation: a page
// script calls `download` over the page's message handler with a progress channel whose handler
// keeps every message, and checks that they arrived in order, all before the answer. Its time runs
// from the call to the answer inside the page; curl's is its own transfer time; the harness's is its
// whole process run (so the harness is, if anything, disadvantaged).
//
// Usage: node window-download.mjs BUNDLE INVOKE BASE_URL LARGE SMALL OUT_DIR RUNS DRIVER_PORT
//   BASE_URL serves the files named LARGE and SMALL; OUT_DIR receives the downloads.
// Needs DISPLAY, WebKitWebDriver and curl.
import { execFileSync, spawnSync } from "node:child_process";
import { readFileSync, readdirSync, rmSync, statSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { scripts } from "../../frontend/tests/window/page-probe.mjs";
import { Session, startDriver } from "../../frontend/tests/window/webdriver.mjs";

const [bundle, invokeBin, baseUrl, large, small, outDir, runsText, portText] = process.argv.slice(2);
if (!portText) {
  console.error("usage: node window-download.mjs BUNDLE INVOKE BASE_URL LARGE SMALL OUT_DIR RUNS DRIVER_PORT");
  process.exit(2);
}
const executable = join(bundle, "Contents/MacOS/lumora-melodrift-installer");
const runs = Number(runsText);
const target = join(outDir, "file");
const MiB = 1024 * 1024;

const sizeOf = (name) => Number(execFileSync("curl", ["-sI", `${baseUrl}/${name}`]).toString().match(/content-length: (\d+)/i)[1]);

function takeTarget() {
  const size = statSync(target).size;
  rmSync(target);
  return size;
}

// ---- the routes: each gives its seconds and the size of the file it wrote, then removes the file --------------------------
function curlOnce(name) {
  const seconds = Number(execFileSync("curl", ["-s", "-o", target, "-w", "%{time_total}", `${baseUrl}/${name}`]).toString());
  return { seconds, size: takeTarget() };
}

function invokeOnce(name) {
  const args = JSON.stringify({ url: `${baseUrl}/${name}`, filePath: target, headers: {}, onProgress: { __channel__: 1 } });
  const started = process.hrtime.bigint();
  const result = spawnSync(invokeBin, ["download", args], { stdio: ["ignore", "ignore", "inherit"] });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  if (result.status !== 0) throw new Error(`invoke download failed with status ${result.status}`);
  return { seconds, size: takeTarget() };
}

async function windowOnce(session, name, expectedSize) {
  const download = await session.runAsync(scripts.download, `${baseUrl}/${name}`, target);
  const fine =
    download.value === null && download.ordered && download.perChunk && download.afterAnswer === 0 &&
    download.last.progressTotal === expectedSize && download.last.total === expectedSize;
  if (!fine) throw new Error(`the window's download went wrong: ${JSON.stringify(download)}`);
  return { seconds: download.ms / 1000, size: takeTarget(), messages: download.atAnswer };
}

// ---- the window's process: WebKitWebDriver starts it as its child -------------------------------
function childrenOf(pid) {
  return readdirSync(`/proc/${pid}/task`).flatMap((task) =>
    readFileSync(`/proc/${pid}/task/${task}/children`, "utf8").split(" ").filter(Boolean).map(Number),
  );
}
function installerPid(driverPid) {
  const pid = childrenOf(driverPid).find((child) => {
    try {
      return readFileSync(`/proc/${child}/cmdline`, "utf8").split("\0")[0] === executable;
    } catch {
      return false;
    }
  });
  if (!pid) throw new Error("the installer's process was not found under WebKitWebDriver");
  return pid;
}
const peakRssMiB = (pid) => Number(/VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, "utf8"))[1]) / 1024;

async function openWindow(driver) {
  const session = await Session.start(driver.base, executable, ["--automation"]);
  await session.run(scripts.installProbe);
  return session;
}

async function closeWindow(session, pid) {
  await session.end();
  for (let i = 0; i < 100; i++) {
    try {
      process.kill(pid, 0);
    } catch {
      return;
    }
    await sleep(50);
  }
  process.kill(pid, "SIGKILL");
}

// A fresh window for one download of `name`: the UI process's peak resident memory afterwards.
async function windowPeak(driver, name) {
  const session = await openWindow(driver);
  const pid = installerPid(driver.child.pid);
  await windowOnce(session, name, sizeOf(name));
  const peak = peakRssMiB(pid);
  await closeWindow(session, pid);
  return peak;
}

const line = (name, value) => console.log(`${name}: ${value}`);
let driver;
try {
  driver = await startDriver(Number(portText), { ...process.env });
  const largeSize = sizeOf(large);
  const session = await openWindow(driver);
  const pid = installerPid(driver.child.pid);

  const best = { curl: 0, invoke: 0, window: 0 };
  let messages = 0;
  const orders = [["curl", "invoke", "window"], ["window", "curl", "invoke"], ["invoke", "window", "curl"]];
  for (let round = 0; round <= runs; round++) {
    // Round 0 warms the caches and is not counted; the order rotates, so that no route always
    // follows the same other one.
    for (const route of orders[round % 3]) {
      const figures =
        route === "curl" ? curlOnce(large) : route === "invoke" ? invokeOnce(large) : await windowOnce(session, large, largeSize);
      if (figures.size !== largeSize) throw new Error(`${route}: wrote ${figures.size} bytes of ${largeSize}`);
      if (figures.messages) messages = figures.messages;
      if (round > 0) best[route] = Math.max(best[route], largeSize / MiB / figures.seconds);
    }
  }
  await closeWindow(session, pid);

  const ratio = (route) => (best[route] / best.curl).toFixed(3);
  line("route of the window figures", "real window (installer --automation under Xvfb, driven by WebKitWebDriver; page script with a progress channel)");
  line("curl -o 1 GiB throughput (MiB/s)", best.curl.toFixed(0));
  line("download via real window 1 GiB throughput (MiB/s)", best.window.toFixed(0));
  line("download via real window progress messages per 1 GiB", messages);
  line("download via real window / curl throughput ratio", `${ratio("window")} (goal >= 1.0)`);
  line("download via invoke harness 1 GiB throughput (MiB/s)", best.invoke.toFixed(0));
  line("download via invoke harness / curl throughput ratio", `${ratio("invoke")} (goal >= 0.95)`);

  const smallPeak = await windowPeak(driver, small);
  const largePeak = await windowPeak(driver, large);
  line("download via real window 256 MiB peak RSS of the UI process (MiB)", smallPeak.toFixed(1));
  line("download via real window 1 GiB peak RSS of the UI process (MiB)", largePeak.toFixed(1));
  line("download via real window peak RSS growth 256 MiB -> 1 GiB (MiB)", `${(largePeak - smallPeak).toFixed(1)} (goal <= 8)`);
} finally {
  driver?.child.kill();
}

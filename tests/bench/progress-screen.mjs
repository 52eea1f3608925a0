// The installer as a user runs it, through its own screens (not a probe script): what the progress
// screen costs, split into what grows with the bytes and what grows with the time on screen.
//
// - The transfer: CPU seconds per GiB of the installer's processes (the host and its web content
//   process, from /proc while the download step runs) for a download served at nginx's limit_rate
//   50m, beside curl's for the same file at the same rate (medians of three alternated runs of
//   each). The installer runs for a user who asks for reduced motion (GTK's animations off in its
//   home folder, which the page sees as `prefers-reduced-motion: reduce`), so that the carousel's
//   fade, a cost of time on screen, stays out of a figure per byte.
// - The screen itself: CPU of the same processes, as a share of one core, while the progress screen
//   shows a download that is held stalled (the server sends its headers and a first piece, then
//   nothing), carousel and all, as most users see it.
// - The page's frame interval (requestAnimationFrame timestamps) during a 1 GiB download on loopback
//   without a limit: its p95 and largest; and that download's throughput through the progress screen.
//
// The release description served names a sparse file as the archive with a digest that does not
// match: the installer downloads it whole, then stops at the check. Only the update server runs:
// the installer's analytics events are refused at once. Prints `name: value` lines.
// Usage: node progress-screen.mjs BUNDLE SIZE_MIB   (under Xvfb, in a private network
// namespace: uses the loopback settings' ports 18080-18083). Needs WebKitWebDriver, nginx, curl.
import { spawn, spawnSync } from "node:child_process";
import { createServer } from "node:http";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync } from "node:fs";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { text } from "../e2e/lib/checks.mjs";
import { childrenOf, Installer } from "../e2e/lib/installer.mjs";
import { E2E_DIR, nginxRequests, PORTS, portOpen, UPDATE_URL } from "../e2e/lib/servers.mjs";
import { waitFor } from "../e2e/lib/webdriver.mjs";

const [bundle, sizeText] = process.argv.slice(2);
if (!sizeText) {
  console.error("usage: node progress-screen.mjs BUNDLE SIZE_MIB");
  process.exit(2);
}
process.env.INSTALLER_BUNDLE = bundle;
const MiB = 1024 * 1024;
const GiB = 1024 * MiB;
const rateSize = Number(sizeText) * MiB;
const line = (name, value) => console.log(`${name}: ${value}`);
const ticks = 100; // clock ticks per second in /proc/PID/stat (USER_HZ)
const RATE_LIMITED_RUNS = 3; // of curl and of the installer each, at limit_rate 50m
/** What a user who asks for reduced motion has in GTK's settings. */
const REDUCED_MOTION = { "gtk-enable-animations": false };
const STALLED_SETTLE_SECONDS = 5; // from the first piece until the screen shows the download stalled
const STALLED_SECONDS = 30; // measured: fifteen of the carousel's changes

// A product folder whose release names a small file; the served copy is then made SIZE bytes long.
const product = mkdtempSync(path.join(process.env.TMPDIR ?? "/tmp", "bench-product-"));
const archive = "Lumora-Melodrift-9.9.9-mac.zip";
writeFileSync(path.join(product, archive), "");
writeFileSync(path.join(product, "latest-mac.yml"), `version: 9.9.9\npath: ${archive}\nsha512: ${"A".repeat(86)}==\n`);

/**
 * The update server alone (the end-to-end suite's nginx set-up, at `rate`); the analytics servers
 * are left out, so the installer's events are refused at once.
 */
class UpdateServer {
  static async start(rate) {
    const run = mkdtempSync(path.join(process.env.TMPDIR ?? "/tmp", "bench-nginx-"));
    const root = path.join(run, "update");
    mkdirSync(root);
    const config = readFileSync(path.join(E2E_DIR, "servers", "nginx.conf.template"), "utf8")
      .replaceAll("@RUN@", run)
      .replaceAll("@ROOT@", root)
      .replaceAll("@PORT@", String(PORTS.update))
      .replaceAll("@RATE@", rate);
    writeFileSync(path.join(run, "nginx.conf"), config);
    writeFileSync(path.join(root, "latest-mac.yml"), readFileSync(path.join(product, "latest-mac.yml")));
    writeFileSync(path.join(root, archive), "");
    const server = new UpdateServer(run, root);
    server.nginx = spawn("nginx", ["-p", run, "-e", path.join(run, "nginx-error.log"), "-c", path.join(run, "nginx.conf")], { stdio: "ignore" });
    await waitFor(`port ${PORTS.update}`, () => portOpen(PORTS.update), { timeout: 10000 });
    return server;
  }

  constructor(run, root) {
    this.run = run;
    this.root = root;
  }

  /** How many downloads of the archive nginx has finished so far (its access log, curl's included). */
  archiveServed() {
    return nginxRequests(this.run).filter((request) => request.path.endsWith(`/${archive}`)).length;
  }

  async stop() {
    if (this.nginx.exitCode === null && this.nginx.signalCode === null) {
      const exited = new Promise((resolve) => this.nginx.once("exit", resolve));
      this.nginx.kill("SIGTERM");
      await exited;
    }
    rmSync(this.run, { recursive: true, force: true });
  }
}

/**
 * An update server whose archive never arrives: it answers the clock check and the release
 * description, then sends the archive's headers and its first MiB and holds the rest back for as
 * long as the installer waits.
 */
class StalledServer {
  static async start(size) {
    const description = readFileSync(path.join(product, "latest-mac.yml"));
    const server = new StalledServer();
    server.http = createServer((request, response) => {
      const name = new URL(request.url, "http://x").pathname.split("/").pop();
      if (name === "latest-mac.yml") {
        response.writeHead(200, { "Content-Type": "text/yaml", "Content-Length": description.length }).end(description);
      } else if (name === archive) {
        response.writeHead(200, { "Content-Type": "application/zip", "Content-Length": size });
        response.write(Buffer.alloc(MiB));
        server.sent = true;
      } else {
        response.writeHead(204).end();
      }
    });
    await new Promise((resolve) => server.http.listen(PORTS.update, "127.0.0.1", resolve));
    return server;
  }

  sent = false;

  async stop() {
    this.http.closeAllConnections();
    await new Promise((resolve) => this.http.close(resolve));
  }
}

// ---- CPU time of processes, from /proc -------------------------------------------------------
const commandOf = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return "";
  }
};
/** CPU seconds (user + system) of `pid` so far. */
function cpuSeconds(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
  return (Number(fields[11]) + Number(fields[12])) / ticks;
}
/** The installer's processes: the host and its web content processes. */
function installerProcesses(installer) {
  const web = childrenOf(installer.pid).filter((pid) => commandOf(pid).startsWith("WebKitWebProces"));
  return { host: installer.pid, web };
}
function cpuOf({ host, web }) {
  return { host: cpuSeconds(host), web: web.reduce((sum, pid) => sum + cpuSeconds(pid), 0) };
}

const REDUCED_MOTION_QUERY = 'return matchMedia("(prefers-reduced-motion: reduce)").matches';

async function readStep(installer) {
  return installer.session.execute(`
    const speed = document.querySelector(".progress-speed");
    return { downloading: !!speed, frames: window.__benchFrames ? window.__benchFrames.length : 0 };
  `);
}

// One installation up to the check after the download: CPU of the installer's processes and, with
// `frames`, the frame timestamps while the download step was on screen. The frame probe's own
// callback every frame would count in the CPU figures, so the CPU run goes without it.
async function downloadThroughScreens(servers, size, { frames: probeFrames = false, gtkSettings = {} } = {}) {
  truncateSync(path.join(servers.root, archive), size);
  const served = servers.archiveServed();
  const installer = await Installer.launch("bench", { gtkSettings });
  try {
    const reducedMotion = await installer.session.execute(REDUCED_MOTION_QUERY);
    await installer.click(text("install"));
    if (probeFrames)
      await installer.session.execute(`
        window.__benchFrames = [];
        const tick = (time) => { window.__benchFrames.push(time); requestAnimationFrame(tick); };
        requestAnimationFrame(tick);
      `);
    let state;
    for (const until = Date.now() + 60000; !(state = await readStep(installer)).downloading; await sleep(20))
      if (Date.now() > until) throw new Error("the download step did not come");
    const processes = installerProcesses(installer);
    const cpuBefore = cpuOf(processes);
    const started = process.hrtime.bigint();
    const firstFrame = state.frames;
    // The transfer's end comes from the server's log, not from the page: a script run in the page
    // every 100 ms is the bench's work, yet its CPU would count as the installer's. The page is
    // asked only once the last byte has gone.
    while (servers.archiveServed() === served) await sleep(50);
    while ((state = await readStep(installer)).downloading) await sleep(20);
    const seconds = Number(process.hrtime.bigint() - started) / 1e9;
    const cpuAfter = cpuOf(processes);
    const frames = probeFrames ? await installer.session.execute("return window.__benchFrames") : [];
    const during = frames.slice(firstFrame, state.frames);
    const intervals = during.slice(1).map((time, i) => time - during[i]).sort((a, b) => a - b);
    return {
      seconds,
      host: cpuAfter.host - cpuBefore.host,
      web: cpuAfter.web - cpuBefore.web,
      intervals,
      reducedMotion,
    };
  } finally {
    await installer.stop();
  }
}

/** CPU of the installer's processes over STALLED_SECONDS while the progress screen shows a stalled download. */
async function stalledScreen() {
  const servers = await StalledServer.start(GiB);
  let installer;
  try {
    installer = await Installer.launch("bench-stalled");
    await installer.click(text("install"));
    for (const until = Date.now() + 60000; !(servers.sent && (await readStep(installer)).downloading); await sleep(100))
      if (Date.now() > until) throw new Error("the download step did not come");
    await sleep(STALLED_SETTLE_SECONDS * 1000);
    const processes = installerProcesses(installer);
    const before = cpuOf(processes);
    const started = process.hrtime.bigint();
    await sleep(STALLED_SECONDS * 1000);
    const seconds = Number(process.hrtime.bigint() - started) / 1e9;
    const after = cpuOf(processes);
    if (!(await readStep(installer)).downloading) throw new Error("the progress screen went away while the download was held");
    return { seconds, host: after.host - before.host, web: after.web - before.web };
  } finally {
    await installer?.stop();
    await servers.stop();
  }
}

/** curl's CPU seconds (user + system) for downloading the served file once. */
function curlCpu(size, servers) {
  truncateSync(path.join(servers.root, archive), size);
  const out = path.join(process.env.TMPDIR ?? "/tmp", "bench-curl-out");
  const run = spawnSync("python3", ["-c", `
import resource, subprocess, sys
subprocess.run(["curl", "-s", "-o", sys.argv[2], sys.argv[1]], check=True)
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print(usage.ru_utime + usage.ru_stime)
`, `${UPDATE_URL}/${archive}`, out]);
  if (run.status !== 0) throw new Error(`curl failed: ${run.stderr}`);
  rmSync(out, { force: true });
  return Number(run.stdout.toString().trim());
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];

let servers;
try {
  servers = await UpdateServer.start("50m");
  // CPU seconds for the same transfer swing between runs on a shared machine, curl's as much as
  // the installer's: RATE_LIMITED_RUNS of each, alternated so that a burst of load meets both, and
  // the ratio of the medians.
  const curlRuns = [];
  const installerRuns = [];
  for (let run = 0; run < RATE_LIMITED_RUNS; run++) {
    curlRuns.push(curlCpu(rateSize, servers));
    installerRuns.push(await downloadThroughScreens(servers, rateSize, { gtkSettings: REDUCED_MOTION }));
  }
  await servers.stop();
  servers = undefined;
  const median = (values, key) => percentile([...values].sort((a, b) => key(a) - key(b)), 50);
  const perGiB = (seconds) => (seconds * GiB) / rateSize;
  const cpuOfRun = (run) => run.host + run.web;
  const curlPerGiB = perGiB(median(curlRuns, (cpu) => cpu));
  const limited = median(installerRuns, cpuOfRun);
  const installerCpu = perGiB(cpuOfRun(limited));
  const list = (values) => values.map((seconds) => perGiB(seconds).toFixed(2)).join(", ");
  line("download at limit_rate 50m, size (MiB)", rateSize / MiB);
  // A page that does not match the query still fades its carousel: the transfer's figure then holds it.
  line("download at limit_rate 50m: the page matched prefers-reduced-motion: reduce", installerRuns.map((run) => run.reducedMotion).join(", "));
  line("download at limit_rate 50m via the progress screen (MiB/s)", (rateSize / MiB / limited.seconds).toFixed(1));
  line("download at limit_rate 50m: curl CPU seconds per GiB", `${curlPerGiB.toFixed(2)} (median of ${list(curlRuns)})`);
  line("download at limit_rate 50m, reduced motion: installer CPU seconds per GiB (host + web content)",
    `${installerCpu.toFixed(2)} (host ${perGiB(limited.host).toFixed(2)}, web content ${perGiB(limited.web).toFixed(2)}; ` +
    `median of ${list(installerRuns.map(cpuOfRun))})`);
  line("download at limit_rate 50m, reduced motion: installer / curl CPU per GiB ratio", `${(installerCpu / curlPerGiB).toFixed(2)} (goal <= 2)`);

  const stalled = await stalledScreen();
  const share = (seconds) => ((100 * seconds) / stalled.seconds).toFixed(1);
  line(`progress screen with the download held stalled, over ${stalled.seconds.toFixed(0)} s: installer CPU (% of one core, host + web content)`,
    `${share(stalled.host + stalled.web)} (host ${share(stalled.host)}, web content ${share(stalled.web)}) (goal <= 10)`);

  servers = await UpdateServer.start("0");
  const fast = await downloadThroughScreens(servers, GiB, { frames: true });
  await servers.stop();
  servers = undefined;
  line("download 1 GiB on loopback via the progress screen (MiB/s)", (1024 / fast.seconds).toFixed(0));
  line("download 1 GiB on loopback: installer CPU seconds (host + web content)",
    `${(fast.host + fast.web).toFixed(2)} (host ${fast.host.toFixed(2)}, web content ${fast.web.toFixed(2)})`);
  line("progress screen frame interval during the 1 GiB download, p95 (ms)",
    `${percentile(fast.intervals, 95).toFixed(1)} (goal <= 33; median ${percentile(fast.intervals, 50).toFixed(1)}, largest ${fast.intervals.at(-1).toFixed(1)}, ${fast.intervals.length + 1} frames)`);
} finally {
  await servers?.stop();
  rmSync(product, { recursive: true, force: true });
}

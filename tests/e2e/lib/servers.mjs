// The loopback servers of one end-to-end run: nginx as update and time server, the recording
// analytics (primary, fallback) and feedback servers. Each test file starts its own set and stops
// exactly the processes it started.
import { execFileSync, spawn } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { waitFor } from "./webdriver.mjs";

export const E2E_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
export const PORTS = { update: 18080, analyticsPrimary: 18081, analyticsFallback: 18082, feedback: 18083 };
export const UPDATE_URL = `http://127.0.0.1:${PORTS.update}/melodrift-update-mac`;

/** The private half of the loopback flavour's release key; only the tests and the demo sign with it. */
export const RELEASE_KEY = path.join(E2E_DIR, "product", "loopback-release.key");

/** The publisher tool of the build under test. */
export function publisherTool() {
  return path.join(process.env.INSTALLER_BUILD_DIR ?? path.join(E2E_DIR, "..", "..", "build", "loopback"), "tools", "publish-release");
}

/** Where the demo product was built (tests/e2e/product/build), made once per suite run. */
export function productDir() {
  const dir = process.env.E2E_PRODUCT_DIR;
  if (!dir || !existsSync(path.join(dir, "latest-mac.yml"))) {
    throw new Error("E2E_PRODUCT_DIR must name a folder made by tests/e2e/product/build");
  }
  return dir;
}

export function portOpen(port) {
  return new Promise((resolve) => {
    const socket = net.connect({ host: "127.0.0.1", port });
    socket.once("connect", () => (socket.destroy(), resolve(true)));
    socket.once("error", () => resolve(false));
  });
}

/** A loopback port that nothing listens on right now (the OS picks it). */
export function closedPort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function startProcess(command, args, logFile) {
  const out = logFile ? ["ignore", "pipe", "pipe"] : "ignore";
  const child = spawn(command, args, { stdio: out });
  if (logFile) {
    const append = (chunk) => writeFileSync(logFile, chunk, { flag: "a" });
    child.stdout.on("data", append);
    child.stderr.on("data", append);
  }
  return child;
}

async function stopProcess(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((resolve) => child.once("exit", resolve));
  child.kill("SIGTERM");
  const timer = setTimeout(() => child.kill("SIGKILL"), 3000);
  await exited;
  clearTimeout(timer);
}

/** The requests nginx has finished, from the access log in its run folder: [{method, path, status}]. */
export function nginxRequests(run) {
  const log = path.join(run, "nginx-access.log");
  if (!existsSync(log)) return [];
  return readFileSync(log, "utf8")
    .split("\n")
    .filter(Boolean)
    .map((line) => {
      const match = line.match(/"(\w+) (\S+) [^"]*" (\d+)/);
      return { method: match[1], path: match[2], status: Number(match[3]) };
    });
}

export class Servers {
  /** @param {{rate?: string}} options rate: nginx limit_rate for the update files (default 512k). */
  static async start({ rate = "512k" } = {}) {
    const run = mkdtempSync(path.join(os.tmpdir(), "installer-e2e-servers-"));
    const root = path.join(run, "update");
    mkdirSync(root);
    const template = readFileSync(path.join(E2E_DIR, "servers", "nginx.conf.template"), "utf8");
    const config = template
      .replaceAll("@RUN@", run)
      .replaceAll("@ROOT@", root)
      .replaceAll("@PORT@", String(PORTS.update))
      .replaceAll("@RATE@", rate);
    writeFileSync(path.join(run, "nginx.conf"), config);
    const servers = new Servers(run, root);
    servers.publishRelease();
    for (const port of Object.values(PORTS)) {
      if (await portOpen(port)) throw new Error(`loopback port ${port} is already in use`);
    }
    servers.nginx = startProcess("nginx", ["-p", run, "-e", path.join(run, "nginx-error.log"), "-c", path.join(run, "nginx.conf")], path.join(run, "nginx.out"));
    servers.recorder = startProcess("python3", [
      path.join(E2E_DIR, "servers", "recorder.py"),
      "--record", servers.recordFile,
      "--analytics", String(PORTS.analyticsPrimary),
      "--analytics", String(PORTS.analyticsFallback),
      "--feedback", String(PORTS.feedback),
    ], path.join(run, "recorder.out"));
    try {
      for (const port of Object.values(PORTS)) await waitFor(`port ${port}`, () => portOpen(port), { timeout: 10000 });
    } catch (error) {
      await servers.stop();
      throw error;
    }
    return servers;
  }

  constructor(run, root) {
    this.run = run;
    this.root = root;
    this.recordFile = path.join(run, "records.jsonl");
    writeFileSync(this.recordFile, "");
  }

  /** Serves the demo product's archive and release description unchanged. */
  publishRelease() {
    const dir = productDir();
    const release = this.release();
    copyFileSync(path.join(dir, release.path), path.join(this.root, release.path));
    copyFileSync(path.join(dir, "latest-mac.yml"), path.join(this.root, "latest-mac.yml"));
  }

  /**
   * The demo product's release description as built by the publisher tool: {version, path, sha512,
   * signature} (the tool single-quotes the texts).
   */
  release() {
    const text = readFileSync(path.join(productDir(), "latest-mac.yml"), "utf8");
    const field = (name) => text.match(new RegExp(`^${name}: (.*)$`, "m"))[1].trim().replace(/^'(.*)'$/, "$1");
    return { version: field("version"), path: field("path"), sha512: field("sha512"), signature: field("signature") };
  }

  /** The digest and the publisher's signature of `data`, made with the tests' release key. */
  signed(data) {
    const file = path.join(this.run, "signed.zip");
    writeFileSync(file, data);
    const description = execFileSync(publisherTool(), ["sign", RELEASE_KEY, file, "0"], { encoding: "utf8" });
    const field = (name) => description.match(new RegExp(`^${name}: (.*)$`, "m"))[1];
    return { sha512: field("sha512"), signature: field("signature") };
  }

  archivePath() {
    return path.join(productDir(), this.release().path);
  }

  /** Replaces the served latest-mac.yml (fields override the built release). */
  writeLatest(fields) {
    const release = { ...this.release(), ...fields };
    const text = Object.entries(release).map(([key, value]) => `${key}: ${value}`).join("\n") + "\n";
    writeFileSync(path.join(this.root, "latest-mac.yml"), text);
  }

  /** Makes the update server answer 404 for latest-mac.yml. */
  removeLatest() {
    rmSync(path.join(this.root, "latest-mac.yml"), { force: true });
  }

  /** Serves `data` under the release's archive name. */
  serveArchive(data) {
    writeFileSync(path.join(this.root, this.release().path), data);
  }

  /** Makes a recording server answer every later request with `status` ("drop": no answer at all). */
  async tellToFail(port, status) {
    const response = await fetch(`http://127.0.0.1:${port}/__e2e/fail?status=${status}`);
    if (!response.ok) throw new Error(`the server on ${port} did not take the order`);
  }

  /** Every request the recording servers received, oldest first, bodies parsed where they are JSON. */
  records() {
    return readFileSync(this.recordFile, "utf8")
      .split("\n")
      .filter(Boolean)
      .map((line) => {
        const record = JSON.parse(line);
        try {
          record.json = JSON.parse(record.body);
        } catch {
          record.json = undefined;
        }
        if ((record.headers["content-type"] ?? "").startsWith("application/x-www-form-urlencoded")) {
          record.form = Object.fromEntries(new URLSearchParams(record.body));
        }
        return record;
      });
  }

  /** Analytics event records received by either analytics server, ordered by eventTime. */
  events() {
    return this.records()
      .filter((r) => r.server.startsWith("analytics") && r.json)
      .sort((a, b) => a.json.eventTime.localeCompare(b.json.eventTime));
  }

  /** Update-server requests from nginx's access log: [{method, path, status}]. */
  updateRequests() {
    return nginxRequests(this.run);
  }

  async stop() {
    await Promise.all([this.nginx, this.recorder].filter(Boolean).map(stopProcess));
    if (!process.env.E2E_KEEP) rmSync(this.run, { recursive: true, force: true });
  }
}

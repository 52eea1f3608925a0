// Starts the real installer window for one test through WebKitWebDriver, with a fresh home folder,
// the recording xdg-open first on PATH and the demo product's launch record; stops everything it
// started, by PID.
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { controlsTakenOver } from "../../../frontend/tests/support/page-taken-over.mjs";
import { closedPort, E2E_DIR, portOpen } from "./servers.mjs";
import { byText, Session, sleep, WebDriverError, waitFor } from "./webdriver.mjs";

const PRODUCT_BUNDLE = "Lumora Melodrift.app";
export const SYSTEM_BUNDLE = path.join("/Applications", PRODUCT_BUNDLE);
const IDENTIFIER = "app.lumora.melodrift.installer";

function bundlePath() {
  const bundle = process.env.INSTALLER_BUNDLE;
  if (!bundle || !existsSync(bundle)) throw new Error("INSTALLER_BUNDLE must name the built installer bundle");
  return bundle;
}

export function installerExecutable() {
  return path.join(bundlePath(), "Contents", "MacOS", "lumora-melodrift-installer");
}

/** Where screenshots go: $E2E_SCREENSHOTS or a folder in the temporary directory. */
export function screenshotDir() {
  const dir = process.env.E2E_SCREENSHOTS ?? path.join(os.tmpdir(), "installer-e2e-screenshots");
  mkdirSync(dir, { recursive: true });
  return dir;
}

function x11Window(command, pid) {
  return execFileSync(process.env.E2E_X11_WINDOW ?? "x11-window", [command, String(pid)], { encoding: "utf8" });
}

/** The processes `pid` started that still run (from /proc). */
export function childrenOf(pid) {
  try {
    return readdirSync(`/proc/${pid}/task`).flatMap((task) =>
      readFileSync(`/proc/${pid}/task/${task}/children`, "utf8").split(" ").filter(Boolean).map(Number),
    );
  } catch {
    return [];
  }
}

function descendantsOf(pid) {
  const all = [];
  for (const child of childrenOf(pid)) all.push(child, ...descendantsOf(child));
  return all;
}

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

function processName(pid) {
  try {
    return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return "";
  }
}

// The environment the installer runs in: nothing of the caller's proxies, data folders or locale
// leaks in, so that every run starts like a first start on a fresh machine.
function installerEnvironment(home) {
  const env = { ...process.env };
  for (const name of Object.keys(env)) {
    if (/^(XDG_(DATA|CACHE|CONFIG|STATE)_HOME|LC_.*|LANGUAGE|(ALL|HTTP|HTTPS|NO|FTP)_PROXY|REQUEST_METHOD)$/i.test(name)) {
      delete env[name];
    }
  }
  return {
    ...env,
    HOME: home,
    LANG: "C.UTF-8",
    PATH: `${path.join(E2E_DIR, "bin")}:${env.PATH}`,
    NO_AT_BRIDGE: "1",
    WEBKIT_DISABLE_DMABUF_RENDERER: "1",
    E2E_XDG_OPEN_LOG: path.join(home, "xdg-open.log"),
    LUMORA_DEMO_RECORD: path.join(home, "product-started.jsonl"),
    LUMORA_DEMO_CLOSE_AFTER: "4",
  };
}

// The installer with `env` added to its environment. The variables must not reach WebKitWebDriver
// itself (a dead proxy would cut its link to the window), so a small launcher adds them.
function launcherWithEnvironment(home, env) {
  if (Object.keys(env).length === 0) return installerExecutable();
  const quote = (text) => `'${String(text).replaceAll("'", "'\\''")}'`;
  const launcher = path.join(home, "installer-with-environment");
  const exports = Object.entries(env).map(([name, value]) => `export ${name}=${quote(value)}\n`).join("");
  writeFileSync(launcher, `#!/bin/sh\n${exports}exec ${quote(installerExecutable())} "$@"\n`, { mode: 0o755 });
  return launcher;
}

// GTK reads the user's settings from this file at start; the web view takes its motion setting from it.
function writeGtkSettings(home, settings) {
  const entries = Object.entries(settings);
  if (entries.length === 0) return;
  const dir = path.join(home, ".config", "gtk-3.0");
  mkdirSync(dir, { recursive: true });
  writeFileSync(path.join(dir, "settings.ini"), `[Settings]\n${entries.map(([key, value]) => `${key}=${value}\n`).join("")}`);
}

export class Installer {
  /**
   * Opens the installer window for a test.
   * @param {string} name test name, used for the screenshots
   * @param {{env?: object, gtkSettings?: object, early?: (installer: Installer) => Promise<void>}} options
   *   env: extra environment (for example proxies or a GTK theme); gtkSettings: the user's GTK
   *   settings (settings.ini in the fresh home); early: runs as soon as the installer's process is known,
   *   before the page's application has taken the welcome screen over (what a quick user does then)
   */
  static async launch(name, { env = {}, gtkSettings = {}, early } = {}) {
    const home = mkdtempSync(path.join(os.tmpdir(), "installer-e2e-home-"));
    writeGtkSettings(home, gtkSettings);
    const port = await closedPort();
    const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
      env: installerEnvironment(home),
      stdio: ["ignore", "pipe", "pipe"],
    });
    // Kept beside the screenshots, so that a failed run can show what the installer printed.
    const log = path.join(screenshotDir(), `${name}-installer-output.log`);
    const append = (chunk) => writeFileSync(log, chunk, { flag: "a" });
    driver.stdout.on("data", append);
    driver.stderr.on("data", append);
    const installer = new Installer(name, home, driver);
    try {
      await waitFor("WebKitWebDriver", () => portOpen(port), { timeout: 10000 });
      installer.session = await Session.create(`http://127.0.0.1:${port}`, {
        "webkitgtk:browserOptions": { binary: launcherWithEnvironment(home, env), args: ["--automation"] },
      });
      installer.pid = await waitFor("the installer process", () =>
        descendantsOf(driver.pid).find((pid) => processName(pid).startsWith("lumora-melodrif")),
      );
      if (early) await early(installer);
      // The welcome screen shows before the page's application has started (it starts after that
      // screen's first frame); a test, quicker than any person, waits for it (its start-up
      // publishes sendParse first).
      await waitFor("the page's application", () => installer.session.execute("return typeof window.sendParse === 'function'"));
      await waitFor("the page's controls", () => installer.session.execute(`return (${controlsTakenOver})()`));
    } catch (error) {
      await installer.stop();
      throw error;
    }
    return installer;
  }

  constructor(name, home, driver) {
    this.name = name;
    this.home = home;
    this.driver = driver;
    this.shots = 0;
  }

  /**
   * Saves a screenshot of the window (or of another process's window) as <test>-NN-<label>.png and
   * returns its path. Taken from the X server: WebKitWebDriver's own screenshot answers once per
   * session and then hangs.
   */
  async screenshot(label, pid = this.pid) {
    const [window] = x11Window("id", pid).split("\n");
    this.shots += 1;
    const file = path.join(screenshotDir(), `${this.name}-${String(this.shots).padStart(2, "0")}-${label}.png`);
    execFileSync("import", ["-window", window, file]);
    return file;
  }

  /**
   * Clicks the middle of the first element matching `xpath` with the X server's pointer, the way a
   * person does: the web view takes such a click whatever its page's scripts are doing, unlike a
   * WebDriver click, which the page only takes once its scripts let it. Returns false while that
   * element is not on screen yet.
   */
  async pointerClick(xpath) {
    const middle = await this.session.execute(
      `const element = document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
       if (!element || getComputedStyle(element).visibility !== "visible") return null;
       const box = element.getBoundingClientRect();
       return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];`,
      [xpath],
    );
    if (!middle) return false;
    const [window] = x11Window("id", this.pid).split("\n");
    execFileSync("xdotool", ["mousemove", "--window", window, String(middle[0]), String(middle[1]), "click", "1"]);
    return true;
  }

  /** Asks the window to close the way the window manager's close control does. */
  requestClose() {
    x11Window("close", this.pid);
  }

  running() {
    return this.pid !== undefined && alive(this.pid);
  }

  async waitExit(timeout = 15000) {
    await waitFor("the installer to end", () => !this.running(), { timeout });
  }

  /**
   * Clicks a control that ends the installer at once. The window can go before the driver has
   * confirmed the click, which it then reports as an error; the installer ending is what counts.
   */
  async clickToExit(text) {
    try {
      await this.click(text);
    } catch (error) {
      if (!(error instanceof WebDriverError)) throw error;
    }
    await this.waitExit();
  }

  /** Lines the recording xdg-open received. */
  openedUrls() {
    const file = path.join(this.home, "xdg-open.log");
    return existsSync(file) ? readFileSync(file, "utf8").split("\n").filter(Boolean) : [];
  }

  /** Launches of the demo product: [{lang, pid}]. */
  productStarts() {
    const file = path.join(this.home, "product-started.jsonl");
    return existsSync(file) ? readFileSync(file, "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l)) : [];
  }

  /** The installer's work folder inside its per-application cache folder. */
  workFolder() {
    return path.join(this.home, ".cache", IDENTIFIER, "lumora-melodrift-installer");
  }

  userBundle() {
    return path.join(this.home, "Applications", PRODUCT_BUNDLE);
  }

  /** Text of the whole page, for assertions on what a person sees. */
  pageText() {
    return this.session.execute("return document.body.innerText");
  }

  async waitText(text, options) {
    return this.session.waitVisible(byText(text), options);
  }

  async click(text, tag = "*") {
    const element = await this.session.waitVisible(byText(text, tag));
    await element.click();
    return element;
  }

  async stop() {
    if (this.session) {
      try {
        await this.session.delete();
      } catch {
        // The installer may have ended by itself; the session is then gone too.
      }
    }
    for (const start of this.productStarts()) if (alive(start.pid)) process.kill(start.pid, "SIGTERM");
    for (const pid of [...descendantsOf(this.driver.pid)].reverse()) if (alive(pid)) process.kill(pid, "SIGTERM");
    if (this.driver.exitCode === null && this.driver.signalCode === null) {
      const exited = new Promise((resolve) => this.driver.once("exit", resolve));
      this.driver.kill("SIGTERM");
      await Promise.race([exited, sleep(3000)]);
      if (this.driver.exitCode === null && this.driver.signalCode === null) this.driver.kill("SIGKILL");
    }
    if (process.env.E2E_KEEP) {
      console.log(`kept ${this.home}`);
    } else {
      rmSync(this.home, { recursive: true, force: true });
    }
  }
}

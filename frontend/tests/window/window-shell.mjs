// The installer's real window under a virtual display, driven through WebKitWebDriver.
// Usage: node window-shell.mjs <bundle> <output folder>
// Needs DISPLAY (run under xvfb-run with a 1280x800 screen), WebKitWebDriver, xwininfo, xdotool, xclip,
// ImageMagick, FIRST_FRAME_PROBE and FRAME_INTERVAL_PROBE: the paths of the window probes (tests/window).
// Writes <output folder>/window.png, a capture of the window as the user sees it, and
// first-frame-first.png / first-frame-settled.png, the first frame that showed anything and the one
// the window settled on.
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { createServer } from "node:http";
import { createServer as createTcpServer } from "node:net";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, readlinkSync, realpathSync, rmSync, writeFileSync, chmodSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { isDeepStrictEqual } from "node:util";
import { setTimeout as sleep } from "node:timers/promises";
import { scripts } from "./page-probe.mjs";
import { Session, startDriver } from "./webdriver.mjs";

const [bundle, outDir] = process.argv.slice(2);
if (!bundle || !outDir) {
  console.error("usage: node window-shell.mjs <bundle> <output folder>");
  process.exit(2);
}
const executableIn = (b) => join(b, "Contents/MacOS/lumora-melodrift-installer");
const driverPort = Number(process.env.WINDOW_TEST_DRIVER_PORT ?? 19001);
const serverPort = driverPort + 1; // the download's file server
const [updatePort, analyticsPort] = [18080, 18081]; // the loopback settings' update and analytics servers
const identifier = "app.lumora.melodrift.installer";
const startUrl = "app://localhost/index.html";
const screen = { width: 1280, height: 800 }; // the suite's virtual screen

let failures = 0;
function check(condition, what, detail) {
  if (condition) {
    console.log(`ok - ${what}`);
  } else {
    failures++;
    console.log(`not ok - ${what}${detail === undefined ? "" : `: ${JSON.stringify(detail)}`}`);
  }
}
const equal = (actual, expected, what) => check(isDeepStrictEqual(actual, expected), what, { actual, expected });

// ---- the X side: the window as the display server sees it -----------------------------------
// The window tree; asked again when a window vanished while xwininfo walked it.
function windowTree() {
  for (let attempt = 1; ; attempt++) {
    try {
      return execFileSync("xwininfo", ["-root", "-tree"], { stdio: ["ignore", "pipe", "ignore"] }).toString();
    } catch (error) {
      if (attempt === 5) throw error;
    }
  }
}
function installerWindows() {
  const tree = windowTree();
  return [...tree.matchAll(/^\s*(0x[0-9a-f]+) "Installer": .*?\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)/gm)].map((m) => ({
    id: m[1],
    width: +m[2],
    height: +m[3],
    x: +m[4],
    y: +m[5],
  }));
}
const mapState = (id) => /Map State: (\w+)/.exec(execFileSync("xwininfo", ["-id", id]).toString())[1];
function pngSize(file) {
  const png = readFileSync(file);
  return { width: png.readUInt32BE(16), height: png.readUInt32BE(20) };
}
// Whether a process of this executable is still alive (read from /proc; nothing is signalled).
function processesFrom(executable) {
  return readdirSync("/proc").filter((pid) => {
    try {
      return /^\d+$/.test(pid) && readlinkSync(`/proc/${pid}/exe`) === executable;
    } catch {
      return false;
    }
  });
}
const runningFrom = (executable) => processesFrom(executable).length > 0;
// Children of `parent` whose command name is `name` (from /proc/PID/stat: "pid (comm) state ppid ...";
// the kernel keeps 15 characters of it).
function childrenNamed(parent, name) {
  return readdirSync("/proc").filter((pid) => {
    try {
      const stat = /^\d+ \((.*)\) \S+ (\d+)/.exec(readFileSync(`/proc/${pid}/stat`, "utf8"));
      return stat && stat[1] === name.slice(0, 15) && stat[2] === parent;
    } catch {
      return false;
    }
  });
}
async function waitFor(predicate, ms = 5000) {
  for (const until = Date.now() + ms; Date.now() < until; await sleep(50)) if (predicate()) return true;
  return predicate();
}

// ---- an isolated user: own data, cache and config folders, German locale, recording opener -----
const scratch = mkdtempSync(join(tmpdir(), "window-shell-"));
const home = join(scratch, "home");
const bin = join(scratch, "bin");
const opened = join(scratch, "opened.txt");
mkdirSync(home);
mkdirSync(bin);
writeFileSync(join(bin, "xdg-open"), `#!/bin/sh\nprintf '%s\\n' "$*" >> '${opened}'\n`);
chmodSync(join(bin, "xdg-open"), 0o755);
const env = {
  ...process.env,
  HOME: home,
  XDG_DATA_HOME: join(home, "data"),
  XDG_CACHE_HOME: join(home, "cache"),
  XDG_CONFIG_HOME: join(home, "config"),
  PATH: `${bin}:${process.env.PATH}`,
  LANG: "de_DE.UTF-8",
};
delete env.LC_ALL;
delete env.LC_MESSAGES;

async function openWindow(driver, bundlePath) {
  const session = await Session.start(driver.base, executableIn(bundlePath), ["--automation"]);
  await session.run(scripts.installProbe);
  // The page's application starts after the welcome screen's first frame; its start-up publishes
  // sendParse first and registers its close handling with it.
  for (const until = Date.now() + 20000; Date.now() < until; await sleep(50))
    if (await session.run("return typeof window.sendParse === 'function'")) break;
  return session;
}
const call = (session, cmd, args = {}) => session.runAsync(scripts.call, cmd, args);

// ---- the first frame: what the window shows from the start, before anything else runs -------
// The page's own colour under its picture; the web view shows it until the page draws.
const pageBackground = "ffffff";
const accent = [0x00, 0x90, 0xff]; // the Install button

function readPpm(file) {
  const data = readFileSync(file);
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(data.subarray(0, 32).toString("latin1"));
  return { width: +header[1], height: +header[2], pixels: data.subarray(header[0].length) };
}
function hasColour({ pixels }, [r, g, b]) {
  for (let i = 0; i < pixels.length; i += 3) if (pixels[i] === r && pixels[i + 1] === g && pixels[i + 2] === b) return true;
  return false;
}
function differingPixels(a, b) {
  let count = 0;
  for (let i = 0; i < Math.min(a.pixels.length, b.pixels.length); i += 3)
    if (a.pixels[i] !== b.pixels[i] || a.pixels[i + 1] !== b.pixels[i + 1] || a.pixels[i + 2] !== b.pixels[i + 2]) count++;
  return count;
}

async function firstFrame() {
  // A first start (nothing stored yet), without automation, watched by the probe from process start.
  // The pointer stays off the window, so that nothing is drawn hovered once the page settles.
  execFileSync("xdotool", ["mousemove", "0", "0"]);
  const frames = mkdtempSync(join(scratch, "frames-"));
  const probe = spawnSync(process.env.FIRST_FRAME_PROBE, [frames, "30000", "1500", executableIn(bundle)], { env });
  const report = probe.status === 0 ? JSON.parse(probe.stdout.toString()) : { status: probe.status, output: String(probe.stdout ?? probe.error) };
  check(report.settled, "the window settles on its first screen", report);
  if (!report.settled) return;
  equal(report.empty.filter(({ colour }) => colour !== pageBackground), [], "until the page draws, the window shows the page's own colour and no other");
  const [first, settled] = ["first", "settled"].map((name) => readPpm(join(frames, `${name}.ppm`)));
  for (const name of ["first", "settled"]) execFileSync("convert", [join(frames, `${name}.ppm`), join(outDir, `first-frame-${name}.png`)]);
  check(hasColour(settled, accent), "the window settles on the welcome screen (its Install button shows)");
  const differing = differingPixels(first, settled);
  check(first.width === settled.width && first.height === settled.height && differing === 0, "the first frame that shows anything is the whole welcome screen", { differing, ms: report.first_ms });
  console.log(`# first frame after ${Math.round(report.first_ms)} ms; ${report.frames} different frames in all`);
}

async function firstRun(driver) {
  const session = await openWindow(driver, bundle);
  equal(await session.currentUrl(), startUrl, "the window shows the embedded page");

  const globals = await session.run(
    "return [window.os, window.arch, byOs('w', 'm'), byArch('x', 'a'), byOs.name, byArch.name, String(byOs), String(byArch)]",
  );
  equal(
    globals,
    ["mac", "x64", "m", "x", "byOs", "byArch", "function byOs(win, mac) { return mac; }", "function byArch(x64, arm64) { return x64; }"],
    "the four platform globals have their values",
  );
  equal(await session.run("return navigator.language"), "de-DE", "the user's locale is the page's language");

  // Commands and their rejections, through the page's message handler.
  const answers = {
    version: await call(session, "app.version"),
    name: await call(session, "app.name"),
    identifier: await call(session, "app.identifier"),
    joined: await call(session, "path.join", { parts: ["/a", "b", "c.txt"] }),
    rooted: await call(session, "path.join", { parts: ["/a", "/b"] }),
    cache: await call(session, "path.app_cache_dir"),
    home: await call(session, "path.home_dir"),
    config: await call(session, "path.config_dir"),
    normalized: await call(session, "path.normalize", { path: "/a/./b/../c.app/" }),
    bundleType: await call(session, "app.bundle_type"),
  };
  equal(
    answers,
    {
      version: { ok: true, value: "0.1.12" },
      name: { ok: true, value: "Lumora Melodrift Installer" },
      identifier: { ok: true, value: identifier },
      joined: { ok: true, value: "/a/b/c.txt" },
      rooted: { ok: true, value: "/b" },
      cache: { ok: true, value: join(env.XDG_CACHE_HOME, identifier) },
      home: { ok: true, value: home },
      config: { ok: true, value: env.XDG_CONFIG_HOME },
      normalized: { ok: true, value: "/a/c.app/" },
      bundleType: { ok: true, value: "app" },
    },
    "the page calls facilities and gets their answers",
  );
  const rejections = [
    ["no_such_command", {}, "Command no_such_command not found"],
    ["App.version", {}, "Command App.version not found"],
    ["clipboard.read_text", {}, "Command clipboard.read_text not allowed by ACL"],
    ["window.set_size", { width: 10, height: 10 }, "Command window.set_size not allowed by ACL"],
    ["shell.execute", { program: "/bin/sh" }, "Command shell.execute not allowed by ACL"],
    ["dialog.open", {}, "Command dialog.open not allowed by ACL"],
    ["window.minimize", {}, "Command window.minimize not allowed by ACL"],
    ["opener.open_path", { path: "/etc/passwd" }, "Command opener.open_path not allowed by ACL"],
    ["window.fly", {}, "Command window.fly not found"],
    [
      "window.listen_close",
      {},
      "invalid args `listening` for command `window.listen_close`: command window.listen_close missing required key listening",
    ],
    [
      "window.listen_close",
      { listening: "yes" },
      'invalid args `listening` for command `window.listen_close`: invalid type: string "yes", expected a boolean',
    ],
  ];
  for (const [cmd, args, text] of rejections) equal(await call(session, cmd, args), { ok: false, error: text }, `${cmd} ${JSON.stringify(args)} is refused`);
  // Message texts a hostile page builds by hand (JSON.stringify writes neither): a number beyond the
  // double's range ended the host's process, a raw lone surrogate went unanswered. Each is answered,
  // and the window lives on.
  const raw = (text, id) => session.runAsync(scripts.rawCall, text, id, 5000);
  for (const number of ["1e400", "-1e400"])
    equal(
      await raw(`{"id":"raw${number}","cmd":"get_env","args":{"name":${number}}}`, `raw${number}`),
      { ok: false, error: `malformed call: number overflow parsing '${number}'` },
      `a message with ${number} is refused with the reason`,
    );
  const cut = await raw('{"id":"raw-cut","cmd":"get_env",', "raw-cut");
  check(cut.ok === false && String(cut.error).startsWith("malformed call: parse error at line 1"), "a message cut short after its id is refused with the reason", cut);
  equal(
    await raw('{"id":"lone-escaped","cmd":"path.normalize","args":{"path":"a<escaped>b"}}', "lone-escaped"),
    { ok: true, value: "a\uFFFDb" },
    "a lone surrogate, escaped, reads as U+FFFD",
  );
  // WebKitGTK's conversion of the posted string to UTF-8 ends the text at a raw lone surrogate, so the
  // host sees a cut-short message: it must still answer, not leave the page's promise waiting.
  const loneRaw = await raw('{"id":"lone-raw","cmd":"path.normalize","args":{"path":"a<lone>b"}}', "lone-raw");
  check(loneRaw.ok === false && String(loneRaw.error).startsWith("malformed call: "), "a lone surrogate, raw, is answered", loneRaw);
  equal(await call(session, "app.version"), { ok: true, value: "0.1.12" }, "the window answers on after the hostile messages");
  equal(await call(session, "event.emit", { event: "probe-ping", payload: 1 }), { ok: true, value: null }, "event.emit is answered");
  check(await session.runAsync(scripts.awaitEvent, "probe-ping", 5000), "an event the page emits reaches its listeners");

  // Web links go to the desktop's opener; nothing else does.
  equal(await call(session, "opener.open_url", { url: "https://example.com/eula/?x=1" }), { ok: true, value: null }, "a web link is opened");
  for (const url of ["file:///etc/passwd", "ftp://example.com/x", "javascript:alert(1)"])
    check(!(await call(session, "opener.open_url", { url })).ok, `${url} is not opened`);
  await waitFor(() => existsSync(opened));
  equal(readFileSync(opened, "utf8"), "https://example.com/eula/?x=1\n", "the opener received exactly the web link");

  // Ordering and batching under a flood of answers.
  const flood = await session.runAsync(scripts.flood, 100000);
  check(flood.answered === 100000 && flood.firstOutOfOrder === -1, "100,000 answers arrive, in order", flood);
  console.log(`# 100,000 calls answered in ${Math.round(flood.ms)} ms (${Math.round(100000 / (flood.ms / 1000))}/s)`);

  // A channel: a download's progress messages arrive in order, all before its answer. One message
  // per chunk of at most 16 KiB: 100,000 chunks and more, written to /dev/null.
  const size = 100000 * 16384;
  const server = createServer((req, res) => {
    res.writeHead(200, { "content-type": "application/octet-stream", "content-length": size });
    const piece = Buffer.alloc(64 * 1024, 1);
    let sent = 0;
    const more = () => {
      while (sent < size) {
        sent += piece.length;
        if (!res.write(piece)) return res.once("drain", more);
      }
      res.end();
    };
    more();
  });
  await new Promise((resolve) => server.listen(serverPort, "127.0.0.1", resolve));
  const download = await session.runAsync(scripts.download, `http://127.0.0.1:${serverPort}/file.bin`, "/dev/null");
  server.close();
  check(
    download.value === null && download.ordered && download.afterAnswer === 0 && download.atAnswer >= 100000 &&
      download.last.progressTotal === size && download.last.total === size,
    "100,000 progress messages of a download arrive in order and before its answer",
    download,
  );
  check(
    download.ordered && download.perChunk && download.last.progressTotal === size,
    "one progress message per chunk of the HTTP client: none merged, none dropped, the last one's progressTotal the file size",
    download,
  );
  console.log(`# ${download.atAnswer} progress messages in ${Math.round(download.ms)} ms`);

  // The window: size, place, and what it shows.
  const [win] = installerWindows();
  equal(
    win && { width: win.width, height: win.height, x: win.x, y: win.y },
    { width: 600, height: 400, x: (screen.width - 600) / 2, y: (screen.height - 400) / 2 },
    "the window is 600 x 400 and centred",
  );
  // What the page may ask of the window: GTK's own answers, in logical points from the screen's top left.
  const queries = {};
  for (const name of ["title", "inner_size", "inner_position", "scale_factor", "is_resizable", "is_visible", "primary_monitor"])
    queries[name] = (await call(session, `window.${name}`)).value;
  equal(
    { ...queries, primary_monitor: queries.primary_monitor && queries.primary_monitor.size },
    {
      title: "Installer",
      inner_size: { width: 600, height: 400 },
      inner_position: { x: win.x, y: win.y },
      scale_factor: 1,
      is_resizable: false,
      is_visible: true,
      primary_monitor: screen,
    },
    "the window answers the page's queries",
  );
  // The page writes the clipboard; another program reads it from the display.
  const copied = "Lumora Melodrift ✓ 0.1.12";
  equal(await call(session, "clipboard.write_text", { text: copied }), { ok: true, value: null }, "the page writes the clipboard");
  equal(execFileSync("xclip", ["-o", "-selection", "clipboard"], { encoding: "utf8", timeout: 5000 }), copied, "another program pastes what the page wrote");
  await sleep(500); // let the page settle before the picture
  const shot = join(outDir, "window.png");
  execFileSync("import", ["-window", win.id, shot]);
  equal(pngSize(shot), { width: 600, height: 400 }, "the capture of the window is 600 x 400");

  // Navigation away from the page's origin is refused; so is a second window.
  await session.run("location.href = 'http://127.0.0.1:19002/elsewhere'; window.open('https://example.com/'); return null");
  await sleep(1000);
  equal(await session.currentUrl(), startUrl, "navigation to another origin is refused");
  equal(installerWindows().length, 1, "no second window is opened");

  // Hide and show.
  await call(session, "window.hide");
  check(await waitFor(() => mapState(win.id) === "IsUnMapped"), "window.hide hides the window");
  await call(session, "window.show");
  check(await waitFor(() => mapState(win.id) === "IsViewable"), "window.show shows it again");

  // Dragging: with the button held on the page, window.start_dragging moves the window with the pointer.
  const xdotool = (...args) => execFileSync("xdotool", args.map(String));
  xdotool("mousemove", "--sync", win.x + 300, win.y + 12);
  xdotool("mousedown", 1);
  await sleep(200);
  await call(session, "window.start_dragging");
  for (let step = 1; step <= 4; step++) {
    xdotool("mousemove", win.x + 300 + 15 * step, win.y + 12 + 10 * step);
    await sleep(50);
  }
  xdotool("mouseup", 1);
  const moved = () => installerWindows()[0];
  check(await waitFor(() => moved()?.x === win.x + 60 && moved()?.y === win.y + 40), "window.start_dragging moves the window with the pointer", moved());

  // A close request while the page listens is the page's to decide; refusing keeps the window.
  await session.run("localStorage.setItem('window-shell-probe', 'kept'); return null");
  equal(await call(session, "window.listen_close", { listening: true }), { ok: true, value: null }, "the page listens for close requests");
  await call(session, "window.request_close");
  check(await session.runAsync(scripts.awaitEvent, "close-requested", 5000), "the close request reaches the page");
  await sleep(500);
  check(installerWindows().length === 1 && (await call(session, "app.name")).ok, "a refused close keeps the window");

  // Requests to a server that accepts and never answers (the page sets no time-out) hold background
  // workers; more of them than the runtime starts with must not keep a later background command
  // waiting, nor the process alive once the window is closed.
  const silent = createTcpServer(() => {});
  await new Promise((resolve) => silent.listen(serverPort + 1, "127.0.0.1", resolve));
  await session.run(
    `for (let i = 0; i < 6; i++) window.__probe.call('http.fetch', {requestId: 'silent-' + i, url: 'http://127.0.0.1:${serverPort + 1}/', method: 'GET', headers: [], proxy: null}).catch(() => {}); return null`,
  );
  await sleep(300);
  const verified = await Promise.race([call(session, "verify_file", { filepath: "/no/such/file", sha512: "x" }), sleep(5000, "no answer")]);
  equal(verified, { ok: true, value: false }, "a background command is answered while earlier requests hang");

  // Nobody listening: the request closes the window and the process ends.
  await call(session, "window.listen_close", { listening: false });
  // Sent after the script has returned: the window may be gone before the answer could come.
  await session.run("setTimeout(() => window.__probe.call('window.request_close'), 100); return null");
  check(await waitFor(() => installerWindows().length === 0), "with nobody listening the close request closes the window");
  check(await waitFor(() => !runningFrom(realpathSync(executableIn(bundle)))), "the process ends with its window, hanging requests or not");
  silent.close();
  await session.end();
}

async function secondRun(driver) {
  // Another copy of the bundle at another place (as the relaunched copy is) shares local storage.
  const copy = join(scratch, "relaunched", "Lumora Melodrift Installer.app");
  cpSync(bundle, copy, { recursive: true });
  const session = await openWindow(driver, copy);
  equal(await session.run("return localStorage.getItem('window-shell-probe')"), "kept", "another copy of the installer sees the stored values");
  check(existsSync(join(env.XDG_DATA_HOME, identifier, "localstorage")), "local storage lives in the data folder keyed by the identifier");

  // A document without page scripts shows exactly what the start-up script defines. Calls still being
  // answered when it replaces the page must not hold back the answers of the new document (checked
  // with the dialogs below, whose calls are the first ones it makes).
  await session.run("setInterval(() => { for (let i = 0; i < 100; i++) window.__probe.call('app.name'); }, 1); return null");
  await session.navigate("app://localhost/not-embedded");
  // Asked from the document without the page, whose policy lets the page itself fetch nothing.
  const served = await session.runAsync(scripts.fetchAll, ["/", "/index.html?x=1", "/no-such-file.js", "/../../etc/passwd", "/%2e%2e/etc/passwd"]);
  equal(
    served.map(({ path, status, type }) => [path, status, status === 200 ? type : null]),
    [
      ["/", 200, "text/html"],
      ["/index.html?x=1", 200, "text/html"],
      ["/no-such-file.js", 404, null],
      ["/../../etc/passwd", 404, null],
      ["/%2e%2e/etc/passwd", 404, null],
    ],
    "the page's origin serves the embedded files and nothing else",
  );
  equal(await session.run(scripts.injectedGlobals), ["arch", "byArch", "byOs", "os"], "the start-up script defines the four globals and nothing else");

  // Message dialogs: Return accepts, Escape cancels, the page is still answered while one is open
  // (also calls sent right behind the one that opens it), and the window can go while one is open.
  await session.run(scripts.installProbe); // the probe went with the previous document
  const openDialog = () =>
    session.run(
      "window.__probe.dialog = window.__probe.call('dialog.message', {title: 'Probe dialog', message: 'Go on?', kind: 'warning', okLabel: 'Yes', cancelLabel: 'No'});" +
        "window.__probe.behind = Promise.all([1, 2, 3].map(() => window.__probe.call('app.name'))); return null",
    );
  const dialogWindow = () => /^\s*(0x[0-9a-f]+) "Probe dialog"/m.exec(windowTree())?.[1];
  const dialogAnswer = () => session.runAsync("const done = arguments[0]; window.__probe.dialog.then(done, (e) => done(String(e)))");
  for (const [key, expected] of [["Return", true], ["Escape", false]]) {
    await openDialog();
    check(await waitFor(() => dialogWindow() !== undefined), `dialog.message shows a dialog (${key})`);
    if (key === "Return") {
      const behind = await session.runAsync(
        "const done = arguments[0]; window.__probe.behind.then(() => done('answered')); setTimeout(() => done('no answer'), 5000)",
      );
      equal(behind, "answered", "calls sent right behind the dialog are answered while it is open");
      equal(await call(session, "app.version"), { ok: true, value: "0.1.12" }, "calls are answered while a dialog is open");
    }
    execFileSync("xdotool", ["windowfocus", "--sync", dialogWindow()]);
    execFileSync("xdotool", ["key", key]);
    equal(await dialogAnswer(), expected, `${key} in the dialog answers ${expected}`);
  }
  await openDialog();
  await waitFor(() => dialogWindow() !== undefined);
  await session.run("setTimeout(() => window.__probe.call('window.destroy'), 100); return null");
  check(await waitFor(() => installerWindows().length === 0 && dialogWindow() === undefined), "window.destroy closes the window and its open dialog");
  await session.end();
}

const SILENT_CLIENT = `import socket, sys
peer = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
peer.connect("\\0" + sys.argv[1])
print("connected", flush=True)
sys.stdin.read()`;

async function silentNeighbour(driver) {
  // A local process that connects to the running copy's single-instance name and sends nothing must
  // not stop the window: it keeps painting a page that changes in every frame, and a real second
  // start still brings it forward.
  const session = await openWindow(driver, bundle);
  const [win] = installerWindows();
  const [pid] = processesFrom(realpathSync(executableIn(bundle)));
  await session.run(
    "const square = document.body.appendChild(document.createElement('div'));" +
      "Object.assign(square.style, {position: 'fixed', left: '0', top: '0', width: '40px', height: '40px', zIndex: '9999'});" +
      "let n = 0; (function paint() { square.style.background = n++ % 2 ? '#000' : '#fff'; requestAnimationFrame(paint); })(); return null",
  );
  // Node cannot reach an abstract socket name; Python can. The client (given the name without its
  // leading NUL) holds the connection until its standard input closes.
  const silent = spawn("python3", ["-c", SILENT_CLIENT, `${identifier}.${process.getuid()}`], { stdio: ["pipe", "pipe", "inherit"] });
  const connected = await new Promise((resolve) => {
    silent.stdout.once("data", (line) => resolve(String(line).trim() === "connected"));
    silent.once("close", () => resolve(false));
  });
  check(connected, "a silent client is connected to the running copy's single-instance name");
  const probe = spawn(process.env.FRAME_INTERVAL_PROBE, [pid, "5000"], { stdio: ["ignore", "pipe", "inherit"] });
  let report = "";
  probe.stdout.on("data", (chunk) => (report += chunk));
  await new Promise((resolve) => probe.on("close", resolve));
  const { frames, largest_interval_ms: largest, p95_interval_ms: p95 } = JSON.parse(report);
  // Read off the main thread, the silent client costs the window no frame; read on it, the window
  // stood still for the whole read limit (1 s). A machine busy with other work may itself delay a
  // single frame by some hundred milliseconds, so the longest gap is held to half the read limit and
  // the frames' pace (95 in 100 gaps) to under 100 ms.
  check(frames > 50 && p95 < 100 && largest < 500, "a client that connects and stays silent for 5 s does not stop the window painting", { frames, p95, largest });
  console.log(`# ${frames} frames in 5 s beside a silent client; gaps: 95 in 100 under ${p95} ms, the longest ${largest} ms`);

  await call(session, "window.hide");
  check(await waitFor(() => mapState(win.id) === "IsUnMapped"), "the window is hidden before the second start");
  const second = spawnSync(executableIn(bundle), ["--second"], { env, stdio: "ignore", timeout: 30000 });
  equal(second.status, 0, "the second start beside the silent client hands over and ends with status 0");
  check(await waitFor(() => mapState(win.id) === "IsViewable"), "the second start brings the window forward");
  silent.stdin.end();
  await session.run("setTimeout(() => window.__probe.call('window.destroy'), 100); return null");
  await waitFor(() => installerWindows().length === 0);
  await session.end();
}

async function crashedPage() {
  // Each load of the page reports itself to the analytics server once (once it has the release's
  // description from the update server); the recorder counts them.
  const opens = [];
  const servers = [updatePort, analyticsPort].map((port) =>
    createServer((req, res) => {
      let body = "";
      req.on("data", (chunk) => (body += chunk));
      req.on("end", () => {
        if (req.url.endsWith("/latest-mac.yml")) return res.end("version: 1.0.0\npath: product.zip\nsha512: x\n");
        if (/"OpenInstallationPackage"/.test(body)) opens.push(body);
        res.writeHead(201, { "content-type": "application/json" }).end("{}");
      });
    }),
  );
  for (const [i, port] of [updatePort, analyticsPort].entries())
    await new Promise((resolve) => servers[i].listen(port, "127.0.0.1", resolve));

  // Started without automation: the automation session would end with the web process it runs in.
  const installer = spawn(executableIn(bundle), [], { env, stdio: "ignore" });
  const installerPid = String(installer.pid);
  check(await waitFor(() => opens.length === 1, 30000), "the page reports its start once", opens.length);
  // The page's web process dying does not leave the window blank: the page is loaded again.
  const [webProcess] = childrenNamed(installerPid, "WebKitWebProcess");
  process.kill(Number(webProcess), "SIGKILL");
  check(await waitFor(() => opens.length === 2, 30000), "a crashed web process is replaced and the page loaded again", opens.length);
  check(!childrenNamed(installerPid, "WebKitWebProcess").includes(webProcess), "the page runs in a new web process");
  for (const server of servers) server.close();
  const helpers = ["WebKitWebProcess", "WebKitNetworkProcess"].flatMap((name) => childrenNamed(installerPid, name));
  installer.kill();
  const ended = (pid) => {
    try {
      return /\) Z /.test(readFileSync(`/proc/${pid}/stat`, "utf8")); // a zombie has ended
    } catch {
      return true;
    }
  };
  check(await waitFor(() => [installerPid, ...helpers].every(ended), 15000), "the installer ends, and its web processes with it");
}

mkdirSync(outDir, { recursive: true });
let driver;
const stop = () => driver?.child.kill();
process.on("SIGTERM", () => {
  stop();
  process.exit(143);
});
try {
  await firstFrame();
  driver = await startDriver(driverPort, env);
  await firstRun(driver);
  await secondRun(driver);
  await silentNeighbour(driver);
  await crashedPage();
} catch (error) {
  failures++;
  console.log(`not ok - ${error.stack ?? error}`);
} finally {
  stop();
  // The web view's helper processes may still be writing their caches there for a moment.
  rmSync(scratch, { recursive: true, force: true, maxRetries: 50, retryDelay: 200 });
}
console.log(failures ? `# ${failures} failed` : "# all passed");
process.exit(failures ? 1 : 0);

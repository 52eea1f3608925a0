// Screen tests: the built page with its scripted host (screens.html) in Debian's Chromium, driven
// by playwright-core, with every built-in and Web API that the oldest browser of the page's "scripts"
// floor lacks deleted before any script of the page runs (floor/missing-apis.mjs).
// Usage: node run-screens.mjs <built dir> <port> [screenshot dir]
import { createServer } from "node:http";
import { mkdirSync, readFileSync, existsSync } from "node:fs";
import { extname, join, normalize } from "node:path";
import { chromium } from "playwright-core";
import { missingApis } from "../../floor/missing-apis.mjs";
import { removeMissingApis } from "../../floor/remove-missing-apis.mjs";
import { removeNewerSelectors } from "../../floor/remove-newer-selectors.mjs";
import { hostStartupScript } from "../support/host-startup-script.mjs";
import { controlsTakenOver } from "../support/page-taken-over.mjs";
import { cases } from "./screen-cases.mjs";

const [root, port, screenshotDir] = process.argv.slice(2);
if (!root || !port) {
  console.error("usage: run-screens.mjs <built dir> <port> [screenshot dir]");
  process.exit(2);
}

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".svg": "image/svg+xml" };
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
  const file = join(root, path);
  if (!file.startsWith(root) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { "Content-Type": TYPES[extname(file)] ?? "application/octet-stream" });
  response.end(readFileSync(file));
});
await new Promise((resolve) => server.listen(Number(port), "127.0.0.1", resolve));

// playwright starts the browser with a fresh, empty profile of its own.
const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: [
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ],
});

// The harness's own scripts in the page use these, so they stay: playwright names the BigInt typed
// arrays at its start (BigInt itself, which a page needs to fill them, is deleted) and checks an
// element's visibility with Element.prototype.checkVisibility; a case drags a picture with a DragEvent.
const HARNESS_NEEDS = ["BigInt64Array", "BigUint64Array", "Element.checkVisibility", "DragEvent"];
const missing = missingApis().filter(([owner, name]) => !HARNESS_NEEDS.includes(owner ? `${owner}.${name}` : name));
// Its report is kept in the page for the summary below.
const FLOOR_SCRIPT = `window.__missingApis = (${removeMissingApis})(${JSON.stringify(missing)});`;
let floorReport;

const pageUrl = `http://127.0.0.1:${port}/tests/browser/screens.html`;
if (screenshotDir) mkdirSync(screenshotDir, { recursive: true });

/**
 * A fresh page (own storage) with the given scenario and browser language. With `holdScripts` the
 * page's script files are held back until `release()`, so the page shows only what it draws before
 * any of them runs; the page is returned once its root element is there. `holdFiles` (a pattern)
 * holds back only the files it matches, the page opening as usual. With `safari13Selectors` the
 * style rules Safari 13.0 drops (`:is()`, `:where()`) are deleted once the page has loaded. `scale` is
 * the screen's pixels per CSS pixel.
 */
async function open({ scenario = {}, locale = "en-US", storage = {}, holdScripts = false, holdFiles = undefined, safari13Selectors = false, scale = 1 } = {}) {
  const context = await browser.newContext({ viewport: { width: 600, height: 400 }, deviceScaleFactor: scale, locale });
  // The platform values, defined before any page script by the real host's own start-up script.
  await context.addInitScript({ content: hostStartupScript() });
  await context.addInitScript({ content: FLOOR_SCRIPT });
  await context.addInitScript(
    ([scenario, storage]) => {
      window.__scenario = scenario;
      if (!sessionStorage.getItem("seeded")) {
        for (const [key, value] of Object.entries(storage)) localStorage.setItem(key, value);
        sessionStorage.setItem("seeded", "yes");
      }
    },
    [scenario, storage],
  );
  const held = [];
  let releasing = false;
  const hold = holdScripts ? /\.js$/ : holdFiles;
  if (hold) await context.route(hold, (route) => (releasing ? route.continue() : held.push(route)));
  const release = async () => {
    releasing = true;
    await Promise.all(held.splice(0).map((route) => route.continue()));
  };
  const page = await context.newPage();
  const errors = [];
  const consoleErrors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") consoleErrors.push(message.text());
  });
  await page.goto(pageUrl, { waitUntil: holdScripts ? "commit" : "load" });
  floorReport ??= await page.evaluate(() => window.__missingApis);
  if (safari13Selectors && !(await page.evaluate(removeNewerSelectors))) throw new Error("no rule with :is() or :where() to delete");
  if (holdScripts) {
    await page.waitForSelector("#root", { state: "attached" });
  } else {
    await page.waitForSelector(".welcome");
    // The welcome screen shows before the application has started (after its first frame); a test
    // acts once the application has taken the screen over (its start-up publishes sendParse first).
    await page.waitForFunction(() => typeof window.sendParse === "function");
    // The controls' effects have run a frame after they were taken over.
    await page.waitForFunction(controlsTakenOver);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  }
  return { page, context, errors, consoleErrors, release };
}

const shoot = async (page, name) => {
  if (screenshotDir) await page.screenshot({ path: join(screenshotDir, `${name}.png`) });
};

let failed = 0;
const only = process.env.SCREENS_ONLY;
for (const [name, run] of Object.entries(cases)) {
  if (only && !name.includes(only)) continue;
  const started = Date.now();
  const opened = [];
  try {
    await run({
      open: async (options) => {
        const handle = await open(options);
        opened.push(handle);
        return handle;
      },
      shoot,
    });
    for (const { errors } of opened) if (errors.length) throw new Error(`page errors: ${errors.join("; ")}`);
    console.log(`ok   ${name} (${Date.now() - started} ms)`);
  } catch (error) {
    failed += 1;
    console.log(`FAIL ${name}: ${error.stack ?? error}`);
  } finally {
    for (const { context } of opened) await context.close();
  }
}

await browser.close();
server.close();
if (floorReport) {
  const { removed, kept, absent } = floorReport;
  console.log(`missing on the floor: ${removed.length} deleted, ${absent} not in this browser or no property`);
  if (kept.length) console.log(`missing on the floor but not deletable here: ${kept.join(", ")}`);
}
console.log(failed ? `${failed} screen test(s) failed` : "all screen tests passed");
process.exit(failed ? 1 : 0);

// A whole installation by keyboard alone, with reduced motion asked for (GTK's gtk-enable-animations
// off, which the web view reports as prefers-reduced-motion: reduce): Tab to the agreement and back
// to Install, Return, wait, Return on Start Now. Keyboard focus must land on something after every
// change of screen or dialog, never fall back to the page's body; the progress screen's pictures
// stand still.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { resetApplications, text } from "./lib/checks.mjs";
import { Installer } from "./lib/installer.mjs";
import { Servers } from "./lib/servers.mjs";
import { KEYS, sleep, waitFor } from "./lib/webdriver.mjs";

const SHIFT = "\uE008";

// Records, in the page, every change of screen or dialog after which the keyboard focus is on the
// page's body (looked at two frames later, once the new screen has had its chance to take it).
const WATCH_FOCUS = `
  window.__focusLost = [];
  const screenOrDialog = "section.screen, [role=dialog], [role=alertdialog]";
  const changes = (node) => node.nodeType === 1 && (node.matches(screenOrDialog) || node.querySelector(screenOrDialog));
  new MutationObserver((records) => {
    if (!records.some((r) => [...r.addedNodes, ...r.removedNodes].some(changes))) return;
    const screen = document.querySelector("section.screen")?.className ?? "no screen";
    requestAnimationFrame(() => requestAnimationFrame(() => {
      if (!document.activeElement || document.activeElement === document.body) window.__focusLost.push(screen);
    }));
  }).observe(document.body, { childList: true, subtree: true });`;

let servers;
let installer;

before(async () => {
  resetApplications();
  servers = await Servers.start({ rate: "1m" });
  installer = await Installer.launch("keyboard", { gtkSettings: { "gtk-enable-animations": "false" } });
});

after(async () => {
  await installer?.stop();
  await servers?.stop();
});

const focused = () =>
  installer.session.execute(`const e = document.activeElement;
    return e && e !== document.body ? (e.getAttribute("role") || e.tagName.toLowerCase()) + ":" + (e.getAttribute("aria-label") || e.textContent.trim()) : "body"`);

async function tabTo(what, probe, keys = [KEYS.tab]) {
  return waitFor(`${what} to take the focus`, async () => {
    await installer.session.pressKeys(...keys);
    return installer.session.execute(`return (${probe})(document.activeElement)`);
  }, { timeout: 10000 });
}

test("installs by keyboard alone, focus never falls to the body, nothing moves by itself", async () => {
  await installer.waitText(text("install"));
  assert.equal(await installer.session.execute("return matchMedia('(prefers-reduced-motion: reduce)').matches"), true,
    "the window does not report the reduced-motion setting");
  await installer.session.execute(WATCH_FOCUS);

  await tabTo("the agreement", "(e) => e.getAttribute('role') === 'checkbox'");
  assert.equal(await installer.session.execute("return document.activeElement.getAttribute('aria-checked')"), "true");
  await tabTo("Install", `(e) => e.textContent.trim() === ${JSON.stringify(text("install"))}`, [SHIFT, KEYS.tab, SHIFT]);
  await installer.session.pressKeys(KEYS.enter);

  await installer.waitText(text("hint_installer_step_download"), { timeout: 30000 });
  const onProgress = await focused();
  assert.notEqual(onProgress, "body", "focus fell to the body on the progress screen");
  await installer.screenshot("keyboard-progress");
  // The pictures stand still: no cross-fade, and the first one stays.
  const slides = () => installer.session.execute(
    `return [...document.querySelectorAll(".carousel-slide")].map((s) => s.dataset.active + ":" + getComputedStyle(s).transitionDuration)`);
  const first = await slides();
  assert.deepEqual(first, ["true:0s", "false:0s", "false:0s"]);
  await sleep(2500);
  if (await installer.session.execute("return !!document.querySelector('.carousel')")) assert.deepEqual(await slides(), first);

  await installer.waitText(text("start_now"), { timeout: 60000 });
  await waitFor("the focus on Start Now", async () => (await focused()) === `button:${text("start_now")}`);
  await installer.screenshot("keyboard-finished");
  assert.deepEqual(await installer.session.execute("return window.__focusLost"), [], "focus fell to the body after a screen change");

  await installer.session.pressKeys(KEYS.enter);
  await waitFor("the product to start", () => installer.productStarts().length === 1);
  await installer.waitExit();
});

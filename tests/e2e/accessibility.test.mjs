// axe-core in the real window on every screen and dialog a user can reach, once in the default look
// and once with more contrast asked for (GTK's HighContrast theme, which the web view reports as
// prefers-contrast: more): welcome, the open language list, the licence link focused, the quit
// dialog, the disk-space dialog, the progress screen during a download, the error dialog and the
// finished screen. With more contrast nothing may be found; in the default look only the findings
// listed in docs/accessibility.md (the accent's contrast, kept by decision).
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, test } from "node:test";
import { acceptedFindings, axeViolations } from "./lib/axe.mjs";
import { resetApplications, text } from "./lib/checks.mjs";
import { Installer } from "./lib/installer.mjs";
import { Servers } from "./lib/servers.mjs";
import { KEYS, waitFor } from "./lib/webdriver.mjs";

const DIALOG = "//*[@role='dialog' or @role='alertdialog']";

// Every answer of the host that lists disks says they are full, until `restore`: the real dialog
// for a full disk without filling one.
const REPORT_FULL_DISKS = `
  const receive = window.__hostReceive;
  window.__e2eHostReceive = receive;
  window.__hostReceive = (batch) => receive(batch.map((item) =>
    item.kind === "answer" && item.ok && item.value && Array.isArray(item.value.disks)
      ? { ...item, value: { ...item.value, disks: item.value.disks.map((disk) => ({ ...disk, available_space: 0 })) } }
      : item));`;
const REPORT_DISKS_AS_THEY_ARE = "window.__hostReceive = window.__e2eHostReceive;";

let servers;
let archive;

before(async () => {
  resetApplications();
  servers = await Servers.start({ rate: "256k" });
  archive = readFileSync(servers.archivePath());
});

after(async () => {
  await servers?.stop();
});

// A closed dialog leaves the keyboard focus on the screen (where it was, or the screen's heading or
// main control), never on the page's body.
async function dialogGone(installer) {
  await waitFor("the dialog to close", async () => (await installer.session.visible(DIALOG)) === undefined);
  await waitFor("the focus back on the screen", () =>
    installer.session.execute("return !!document.activeElement && document.activeElement !== document.body"), { timeout: 2000 });
}

/** Walks every screen and dialog once, putting the violations found on each into `found`, by screen. */
async function walk(installer, look, found) {
  const check = async (screen) => {
    found[screen] = await axeViolations(installer);
    await installer.screenshot(`${look}-${screen.replaceAll(" ", "-")}`);
  };
  const session = installer.session;

  await installer.waitText(text("install"));
  await check("welcome");

  await (await session.waitVisible("//*[@role='combobox']")).click();
  await session.waitVisible("//*[@role='option']");
  await check("language list");
  await session.pressKeys(KEYS.escape);
  await waitFor("the list to close", async () => (await session.visible("//*[@role='option']")) === undefined);

  await waitFor("the licence link to take the keyboard focus", async () => {
    await session.pressKeys(KEYS.tab);
    return session.execute("return document.activeElement.matches('a.link')");
  });
  await check("licence link focus");

  installer.requestClose();
  await installer.waitText(text("quit_install"));
  await check("quit dialog");
  await session.pressKeys(KEYS.escape);
  await dialogGone(installer);

  await session.execute(REPORT_FULL_DISKS);
  await installer.click(text("install"));
  await session.waitVisible(DIALOG);
  await check("disk-space dialog");
  await session.execute(REPORT_DISKS_AS_THEY_ARE);
  await installer.click(text("ok"), "button");
  await dialogGone(installer);

  // A truncated archive under the release's digest: the download runs, then its check fails.
  servers.serveArchive(archive.subarray(0, Math.floor(archive.length * 0.6)));
  await installer.click(text("install"));
  await installer.waitText(text("hint_installer_step_download"));
  await check("progress");
  await installer.waitText(text("install_faild"), { timeout: 60000 });
  await check("error dialog");

  servers.serveArchive(archive);
  await installer.click(text("retry"));
  await dialogGone(installer);
  await installer.waitText(text("start_now"), { timeout: 60000 });
  await check("finished");
}

const describe = (found) =>
  Object.entries(found)
    .map(([screen, violations]) => `${screen}: ${violations.map(({ rule, target }) => `${rule} ${target}`).join(", ") || "none"}`)
    .join("\n");

const LOOKS = [
  { look: "default", env: {}, moreContrast: false },
  { look: "more-contrast", env: { GTK_THEME: "HighContrast" }, moreContrast: true },
];

for (const { look, env, moreContrast } of LOOKS) {
  test(`${look} look: axe finds ${moreContrast ? "nothing" : "only the accepted accent contrast"} on any screen`, async (t) => {
    resetApplications();
    const installer = await Installer.launch(`a11y-${look}`, { env });
    const found = {};
    try {
      const matches = await installer.session.execute("return matchMedia('(prefers-contrast: more)').matches");
      assert.equal(matches, moreContrast, "the window's contrast setting is not the one asked for");
      await walk(installer, look, found);
      const accepted = moreContrast ? [] : acceptedFindings();
      const isAccepted = ({ rule, target }) => accepted.some((item) => item.rule === rule && item.target === target);
      const unexpected = Object.fromEntries(
        Object.entries(found).map(([screen, violations]) => [screen, violations.filter((violation) => !isAccepted(violation))]),
      );
      assert.deepEqual(unexpected, Object.fromEntries(Object.keys(found).map((screen) => [screen, []])), describe(unexpected));
    } finally {
      t.diagnostic(`${look} look\n${describe(found)}`);
      await installer.stop();
    }
  });
}

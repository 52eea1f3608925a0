// What a quick user does before the page's application holds the prerendered welcome screen (it
// starts after that screen's first frame): a click on Install or on the language selector, made
// with the X server's pointer, is kept and acted on once the application holds the screen; a close
// request from the window manager is held by the host until the page listens, and then meets the
// close policy (the quit dialog).
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { controlsTakenOver } from "../../frontend/tests/support/page-taken-over.mjs";
import { resetApplications, text } from "./lib/checks.mjs";
import { Installer } from "./lib/installer.mjs";
import { readProgress } from "./lib/screens.mjs";
import { Servers } from "./lib/servers.mjs";
import { byText, waitFor } from "./lib/webdriver.mjs";

let servers;
let installer;

before(async () => {
  resetApplications();
  servers = await Servers.start({ rate: "256k" });
});

after(async () => {
  await installer?.stop();
  await servers?.stop();
});

const takenOver = (session) => session.execute(`return (${controlsTakenOver})()`);

/**
 * Starts the installer and clicks the control found by `xpath` with the pointer as soon as the
 * prerendered screen shows it, before the application holds it; tries a fresh start (three at most)
 * when the application was quicker than the click.
 */
async function launchAndClickEarly(name, xpath) {
  for (let attempt = 1; attempt <= 3; attempt++) {
    let early = false;
    const started = await Installer.launch(`${name}-${attempt}`, {
      early: async (installer) => {
        await waitFor(`${xpath} on screen`, async () => {
          early = !(await takenOver(installer.session));
          return installer.pointerClick(xpath);
        }, { interval: 10 });
      },
    });
    if (early) return started;
    console.log(`# attempt ${attempt}: the application held the screen before the click; starting again`);
    await started.stop();
  }
  assert.fail("no start let the click come before the application held the welcome screen");
}

test("an early click on Install is kept and starts the installation once the page holds the screen", async () => {
  installer = await launchAndClickEarly("early-install", byText(text("install")));
  await waitFor("the download step", async () => (await readProgress(installer)).downloading);
  await installer.screenshot("early-install");
  await installer.stop();
  installer = undefined;
});

test("an early click on the language selector is kept and opens its list once the page holds the screen", async () => {
  installer = await launchAndClickEarly("early-language", "//*[@role='combobox']");
  const option = await installer.session.waitVisible("//*[@role='option']");
  assert.ok(option, "the language list opened");
  await installer.screenshot("early-language");
  await installer.stop();
  installer = undefined;
});

test("a close request before the page listens is held, then asks with the quit dialog", async () => {
  let listening;
  installer = await Installer.launch("early-close", {
    early: async (installer) => {
      // As soon as the window exists; the page's application (and its close policy) runs later.
      await waitFor("the installer's window", () => {
        try {
          installer.requestClose();
          return true;
        } catch {
          return false;
        }
      }, { interval: 10 });
      listening = await installer.session.execute("return typeof window.sendParse === 'function'").catch(() => false);
    },
  });
  // Had it started, the close would have met the page at once and this test would show nothing held.
  assert.equal(listening, false, "the page's application had started before the close was even answered");
  await installer.waitText(text("quit_install"));
  assert.ok(installer.running(), "the window closed instead of asking");
  await installer.screenshot("early-close");
  await installer.click(text("continue"));
  await waitFor("the quit dialog to go", async () => (await installer.session.visible(byText(text("quit_install")))) === undefined);
  assert.ok(installer.running());
});

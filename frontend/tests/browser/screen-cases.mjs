// The cases of the screen tests; each gets `open` (a fresh page) and `shoot` (a screenshot).
import assert from "node:assert/strict";

const INTERNATIONAL = "https://www.lumora.app";
const GERMAN = "https://de.lumora.app";

/** Polls `probe` in the page until `accept` holds for its value; returns that value. */
async function until(page, probe, accept = Boolean, what = "condition", timeout = 5000) {
  const deadline = Date.now() + timeout;
  let value;
  for (;;) {
    value = await page.evaluate(probe);
    if (accept(value)) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}; last value ${JSON.stringify(value)}`);
    await page.waitForTimeout(25);
  }
}

/** Waits until each carousel slide's bitmap has `scale` pixels per CSS pixel and a drawn centre. */
async function carouselBitmapsAt(page, scale) {
  // Each slide's bitmap: its size, and whether its centre is drawn (opaque there in every picture).
  const bitmaps = () =>
    [...document.querySelectorAll(".carousel-slide canvas")].map((canvas) => {
      const centre = canvas.getContext("2d").getImageData(canvas.width / 2, canvas.height / 2, 1, 1).data;
      return { css: [canvas.offsetWidth, canvas.offsetHeight], pixels: [canvas.width, canvas.height], drawn: centre[3] === 255 };
    });
  const expected = [
    [436, 236],
    [368, 213],
    [381, 271],
  ].map(([width, height]) => ({ css: [width, height], pixels: [width * scale, height * scale], drawn: true }));
  await until(page, bitmaps, (have) => JSON.stringify(have) === JSON.stringify(expected), `bitmaps at ${scale}× the CSS size`);
}

/**
 * In the page: the welcome screen's pictures (icon, brand, globe) as it shows them: whether a bitmap
 * was chosen, its pixels per CSS pixel (read from the chosen file alone: an image's own natural size
 * is divided by the density its `srcset` names), and whether the picture is hidden from assistive
 * technology.
 */
const welcomePictures = () =>
  Promise.all(
    [...document.querySelectorAll(".welcome-icon, .brand img, .language-value img")].map(async (picture) => {
      const chosen = Object.assign(new Image(), { src: picture.currentSrc });
      await chosen.decode().catch(() => {});
      return {
        bitmap: new URL(picture.currentSrc || "x:").pathname.endsWith(".png"),
        density: chosen.naturalWidth / picture.width,
        decorative: picture.getAttribute("alt") === "",
      };
    }),
  );

const eventNames = (page) => page.evaluate(() => window.__fake.eventNames());
const eventsNamed = (page, name) => page.evaluate((name) => window.__fake.events.filter((e) => e.event === name), name);
const waitForEvent = (page, name, count = 1) =>
  pollArg(page, (name) => window.__fake.eventNames().filter((e) => e === name).length, name, (n) => n >= count, `${count}× ${name}`);
/** Like `until`, with one argument passed to the probe. */
async function pollArg(page, fn, arg, accept, what, timeout = 5000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(fn, arg);
    if (accept(value)) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}; last value ${JSON.stringify(value)}`);
    await page.waitForTimeout(25);
  }
}

const install = (page) => page.getByRole("button", { name: "Install", exact: true }).click();
const bar = (page) => page.locator(".progress-bar");
// Plain and alert dialogs alike (failures and the disk-space warning are alert dialogs).
const dialog = (page) => page.locator('[role="dialog"], [role="alertdialog"]');
// The page's one language selector, whatever its name in the language shown.
const languageSelector = (page) => page.getByRole("combobox");
const activeSlide = (page) => page.evaluate(() => document.querySelector('.carousel-slide[data-active="true"]')?.getAttribute("data-slide"));

/**
 * What the welcome screen shows, element by element: every visible element of the root with its
 * own text and its box. Hidden helpers (aria-hidden form controls) are left out.
 */
const shownElements = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll("#root *")]
      .filter((element) => !element.closest("[aria-hidden=true]"))
      .map((element) => {
        const box = element.getBoundingClientRect();
        const text = [...element.childNodes].filter((node) => node.nodeType === Node.TEXT_NODE).map((node) => node.textContent).join("");
        return { element: `${element.tagName.toLowerCase()}.${element.getAttribute("class") ?? ""}`, text, box: [box.x, box.y, box.width, box.height] };
      })
      .filter(({ box }) => box[2] > 0 && box[3] > 0),
  );

/** In the page: whether the application has taken the prerendered markup over (React keeps its fibre on each node). */
const takenOver = () => Object.keys(document.querySelector("#root > *") ?? {}).some((key) => key.startsWith("__reactFiber"));

export const cases = {
  async "the welcome screen drawn before any script is what the app shows once it has taken over"({ open, shoot }) {
    // One language of each script family, reached by each way of choosing: the system's language,
    // a stored choice, and a Chinese system language that reads traditional Chinese.
    const table = [
      [{ locale: "de-DE" }, "Installieren", "Deutsch"],
      [{ locale: "en-US", storage: { lang: "ru" } }, "Установить", "Русский"],
      [{ locale: "ja-JP" }, "インストール", "日本語"],
      [{ locale: "zh-CN" }, null, "繁体中文"],
    ];
    for (const [options, install, languageName] of table) {
      const { page, release, consoleErrors } = await open({ ...options, holdScripts: true });
      const what = languageName;
      await page.locator(".welcome").waitFor({ state: "attached" });
      // Shown only once its pictures are decoded.
      await until(page, () => document.getElementById("root").style.visibility === "", Boolean, `${what}: the prerendered screen shown`);
      assert.equal(await page.evaluate(takenOver), false, `${what}: no script of the app has run yet`);
      assert.equal(await page.locator(".language-trigger").innerText(), languageName, what);
      if (install) assert.equal(await page.locator(".welcome-install").innerText(), install, what);
      const before = { picture: await page.screenshot(), elements: await shownElements(page) };
      await shoot(page, `prerendered-${options.storage?.lang ?? options.locale}`);

      await release();
      await until(page, () => document.readyState === "complete", Boolean, `${what}: the page loaded`);
      await until(page, takenOver, Boolean, `${what}: taken over`);
      // Past the first frames after the take-over, when the parts loaded after it are in place.
      await page.waitForTimeout(300);
      assert.deepEqual(await shownElements(page), before.elements, `${what}: no text or box moved`);
      assert.ok((await page.screenshot()).equals(before.picture), `${what}: the screen looks the same to the pixel`);
      assert.deepEqual(consoleErrors, [], `${what}: the markup was taken over without a mismatch`);
      // And it works: the selector lists the languages.
      await languageSelector(page).click();
      assert.equal(await page.getByRole("option").count(), 5, what);
    }
  },


  async "a stored language without texts gets no prerendered screen; the app draws English itself"({ open }) {
    const { page, release } = await open({ locale: "de-DE", storage: { lang: "xx" }, holdScripts: true });
    await page.waitForTimeout(300);
    assert.equal(await page.locator("#root").innerHTML(), "", "nothing is put in before the app runs");
    await release();
    await page.getByRole("button", { name: "Install", exact: true }).waitFor();
    assert.equal(await languageSelector(page).innerText(), "xx");
  },

  async "unticking the agreement disables Install, ticking enables it"({ open, shoot }) {
    const { page } = await open();
    const button = page.getByRole("button", { name: "Install", exact: true });
    await assert.doesNotReject(button.isEnabled().then((on) => assert.ok(on)));
    await shoot(page, "welcome");
    await page.getByRole("checkbox").click();
    assert.equal(await button.isDisabled(), true);
    // The plain words of the line are part of the label and toggle the box too.
    await page.locator(".agreement-text").click({ position: { x: 5, y: 8 } });
    assert.equal(await button.isEnabled(), true);
    assert.equal(await page.getByRole("checkbox").getAttribute("aria-checked"), "true");
  },

  async "too little disk space keeps the user on the welcome screen with the 500 MB dialog"({ open }) {
    const { page } = await open({ scenario: { freeSpace: 524_287_999 } });
    await install(page);
    await dialog(page).waitFor();
    assert.equal(await dialog(page).getByRole("heading").innerText(), "Install");
    assert.match(await dialog(page).innerText(), /at least 500\u00a0MB of available space/);
    assert.equal(await dialog(page).getByRole("button", { name: "Close" }).count(), 0);
    await dialog(page).getByRole("button", { name: "OK" }).click();
    await dialog(page).waitFor({ state: "detached" });
    assert.equal(await page.locator(".welcome").count(), 1);
    // Pressing Install again checks again.
    await install(page);
    await dialog(page).waitFor();
    await page.keyboard.press("Escape");
    await dialog(page).waitFor({ state: "detached" });
    assert.equal((await page.evaluate(() => window.__fake.calls("get_system_info"))).length >= 2, true);
  },

  async "exactly 500 MiB free is enough to start"({ open }) {
    const { page } = await open({ scenario: { freeSpace: 524_288_000, download: "manual" } });
    await install(page);
    await page.locator(".progress").waitFor();
  },

  async "choosing German changes every text and the licence link, stores it and reports it"({ open }) {
    const { page } = await open();
    await languageSelector(page).click();
    const options = await page.getByRole("option").allInnerTexts();
    assert.deepEqual(options, ["English", "Deutsch", "Français", "繁体中文", "日本語"]);
    await page.getByRole("option", { name: "Deutsch" }).click();
    await page.getByRole("button", { name: "Installieren" }).waitFor();
    assert.equal(await page.getByRole("combobox", { name: "Sprache" }).innerText(), "Deutsch");
    assert.equal(await page.evaluate(() => document.documentElement.lang), "de");
    assert.deepEqual(await page.getByRole("button", { name: "Schließen" }).count(), 1);
    assert.match(await page.locator(".agreement").innerText(), /Ich akzeptiere die .* von Lumora$/);
    const licence = page.getByRole("link", { name: "Endbenutzer-Lizenzvereinbarung" });
    assert.equal(await licence.getAttribute("href"), `${GERMAN}/eula/`);
    await licence.click();
    await waitForEvent(page, "ClickLicenseAgreement");
    assert.deepEqual(await page.evaluate(() => window.__fake.openedUrls), [`${GERMAN}/eula/`]);
    // The link does not toggle the tick box around it.
    assert.equal(await page.getByRole("checkbox").getAttribute("aria-checked"), "true");
    await page.getByRole("link", { name: "Datenschutzerklärung" }).click();
    await waitForEvent(page, "ClickPrivacyPolicy");
    const [licenceEvent] = await eventsNamed(page, "ClickLicenseAgreement");
    assert.equal(licenceEvent.extras.eventInfo, `${GERMAN}/eula/`);
    const [select] = await eventsNamed(page, "SelectLanguage");
    assert.equal(select.extras.eventInfo, "de");
    assert.equal(await page.evaluate(() => localStorage.getItem("lang")), "de");
    assert.equal(licenceEvent.extras.language, "de");
  },

  async "typing a language's first letter on the closed selector chooses it"({ open }) {
    // The closed list is built after the first frame; the selector must still know its languages.
    const { page } = await open();
    await languageSelector(page).focus();
    await page.keyboard.press("d");
    await page.getByRole("button", { name: "Installieren" }).waitFor();
    assert.equal(await languageSelector(page).innerText(), "Deutsch");
    assert.equal(await page.getByRole("option").count(), 0, "the list stays closed");
  },

  async "a Japanese system shows the Japanese product name under the Lumora brand"({ open }) {
    const { page } = await open({ locale: "ja-JP" });
    assert.equal(await page.locator(".welcome-name").innerText(), "メロドリフト");
    assert.equal(await page.locator(".brand-word").innerText(), "Lumora");
    assert.equal(await languageSelector(page).innerText(), "日本語");
    // The detected language is not stored; only a choice in the selector is.
    assert.equal(await page.evaluate(() => localStorage.getItem("lang")), null);
  },

  async "a stored Russian language wins over the system's and uses the international site"({ open }) {
    const { page } = await open({ locale: "de-DE", storage: { lang: "ru" } });
    await page.getByRole("button", { name: "Установить" }).waitFor();
    assert.equal(await languageSelector(page).innerText(), "Русский");
    assert.equal(await page.locator(".welcome-name").innerText(), "Melodrift");
    const links = await page.locator(".agreement a").evaluateAll((as) => as.map((a) => a.getAttribute("href")));
    assert.deepEqual(links, [`${INTERNATIONAL}/eula/`, `${INTERNATIONAL}/privacy-policy/`]);
  },

  async "the bar is determinate only for a download with a known total; speed reads from the last message"({ open, shoot }) {
    const { page } = await open({ scenario: { download: "manual" } });
    await install(page);
    await until(page, () => window.__fake.hasPendingDownload(), Boolean, "download");
    assert.equal(await page.locator(".header").count(), 0, "no header during the installation");
    assert.equal(await page.locator(".progress-step").innerText(), "Downloading...");
    assert.equal(await page.locator(".progress-speed").innerText(), "0 B/s");
    assert.equal(await bar(page).getAttribute("data-state"), "indeterminate");

    await page.evaluate(() => window.__fake.progress({ progress: 1, progressTotal: 512, total: 1024, transferSpeed: 1_048_575 }));
    await until(page, () => document.querySelector(".progress-speed")?.textContent, (t) => t === "1024.0 KB/s", "speed");
    assert.equal(await bar(page).getAttribute("data-state"), "loading");
    assert.equal(await bar(page).getAttribute("aria-valuenow"), "50");
    await page.evaluate(() => window.__fake.progress({ progress: 1, progressTotal: 2005, total: 4000, transferSpeed: 1536 }));
    await until(page, () => document.querySelector(".progress-bar")?.getAttribute("aria-valuenow"), (v) => v === "50", "50.125 % shows as 50");
    await page.evaluate(() => window.__fake.progress({ progress: 1, progressTotal: 2999, total: 4000, transferSpeed: 3_072_000 }));
    await until(page, () => document.querySelector(".progress-bar")?.getAttribute("aria-valuenow"), (v) => v === "75", "74.975 % rounds to 75");
    await page.waitForTimeout(200);
    await shoot(page, "progress-downloading");

    // No Content-Length: indeterminate for the rest of the download, the speed still moves.
    await page.evaluate(() => window.__fake.progress({ progress: 1, progressTotal: 100, total: 0, transferSpeed: 1536 }));
    await until(page, () => document.querySelector(".progress-speed")?.textContent, (t) => t === "1.5 KB/s", "speed");
    assert.equal(await bar(page).getAttribute("data-state"), "indeterminate");

    await page.evaluate(() => window.__fake.finishDownload());
    await page.locator(".finished").waitFor();
  },

  async "with the rules Safari 13 drops deleted, the download bar still draws its track and fill"({ open }) {
    const { page } = await open({ scenario: { download: "manual" }, safari13Selectors: true });
    await install(page);
    await until(page, () => window.__fake.hasPendingDownload(), Boolean, "download");
    await page.evaluate(() => window.__fake.progress({ progress: 1, progressTotal: 512, total: 1024, transferSpeed: 1024 }));
    await until(page, () => document.querySelector(".progress-bar")?.getAttribute("aria-valuenow"), (v) => v === "50", "50 %");
    const drawn = await page.evaluate(() => {
      const alpha = (color) => {
        const parts = color.match(/[\d.]+/g).map(Number);
        return parts.length === 4 ? parts[3] : 1;
      };
      const shown = (element) => {
        const box = element.getBoundingClientRect();
        return { width: Math.round(box.width), height: Math.round(box.height), alpha: alpha(getComputedStyle(element).backgroundColor) };
      };
      return { track: shown(document.querySelector(".progress-bar")), fill: shown(document.querySelector(".progress-bar .rt-ProgressIndicator")) };
    });
    assert.ok(drawn.track.height > 0 && drawn.track.alpha > 0, `track ${JSON.stringify(drawn.track)}`);
    assert.ok(drawn.fill.alpha === 1, `fill ${JSON.stringify(drawn.fill)}`);
    assert.equal(drawn.fill.height, drawn.track.height);
    assert.ok(Math.abs(drawn.fill.width - drawn.track.width / 2) <= 1, `half the track: ${JSON.stringify(drawn)}`);
  },

  async "each failed step has its own error text, a full disk the space text"({ open, shoot }) {
    const table = [
      [{ infoUnreachable: true }, "info", "Unable to get installation info."],
      [{ downloadFailure: "error sending request for url ({url})" }, "download", "Failed to download the installer."],
      [{ verifyFails: true }, "verify_file", "File integrity check failed."],
      [{ installFailure: "7-Zip failed with exit code 2" }, "install", "Program installation failed."],
      [
        { downloadFailure: "No space left on device (os error 28)" },
        "download",
        "The device's disk space is insufficient. Please clean up unnecessary files.",
      ],
    ];
    for (const [scenario, step, text] of table) {
      const { page } = await open({ scenario });
      await install(page);
      await dialog(page).waitFor({ timeout: 15000 });
      assert.equal(await dialog(page).getByRole("heading").innerText(), "Installation Failed");
      assert.equal(await dialog(page).locator(".message-dialog-message").innerText(), text, step);
      // Without the install information the event itself cannot be built (it carries the version).
      if (step !== "info") {
        await waitForEvent(page, "InstallFail");
        const [fail] = await eventsNamed(page, "InstallFail");
        assert.equal(fail.extras.setp, step);
        assert.ok(String(fail.extras.error).length > 0);
      }
      // The header with its close dot is back while the dialog is up; the progress area is empty.
      assert.equal(await page.locator(".header").count(), 1);
      assert.equal(await page.locator(".progress-bar").count(), 0);
      if (step === "verify_file") await shoot(page, "error");
      // Escape does nothing to this dialog.
      await page.keyboard.press("Escape");
      assert.equal(await dialog(page).count(), 1);
    }
  },

  async "with reduced motion nothing fades, grows or pulses, and the carousel stays on its first picture"({ open }) {
    const { page } = await open({ scenario: { download: "manual" } });
    await page.emulateMedia({ reducedMotion: "reduce" });
    await install(page);
    await until(page, () => window.__fake.hasPendingDownload(), Boolean, "download");
    assert.equal(await bar(page).getAttribute("data-state"), "indeterminate");
    const motion = () =>
      page.evaluate(() => {
        const indicator = document.querySelector(".progress-bar .rt-ProgressIndicator");
        return {
          bar: getComputedStyle(indicator).animationName,
          shine: getComputedStyle(indicator, "::after").animationName,
          fades: [...document.querySelectorAll(".carousel-slide")].map((slide) => getComputedStyle(slide).transitionDuration),
        };
      });
    assert.deepEqual(await motion(), { bar: "none", shine: "none", fades: ["0s", "0s", "0s"] });
    await page.waitForTimeout(2500);
    assert.equal(await activeSlide(page), "1", "the carousel stays on its first picture");
  },

  async "Retry sends StartInstall again and the carousel keeps its cycle"({ open }) {
    const { page } = await open({ scenario: { downloadFailure: "error sending request for url ({url})" } });
    await install(page);
    await dialog(page).waitFor();
    await waitForEvent(page, "InstallFail");
    assert.deepEqual((await eventNames(page)).filter((e) => e.startsWith("Install") || e === "StartInstall"), ["StartInstall", "InstallFail"]);
    const downloadsBefore = await page.evaluate(() => window.__fake.calls("download").length);
    // Wait until the carousel is away from the first slide, then retry.
    await until(page, () => document.querySelector('.carousel-slide[data-active="true"]')?.getAttribute("data-slide"), (s) => s === "2", "slide 2", 5000);
    await page.evaluate(() => {
      window.__fake.scenario.downloadFailure = "";
      window.__fake.scenario.download = "manual";
    });
    await dialog(page).getByRole("button", { name: "Retry" }).click();
    assert.notEqual(await activeSlide(page), "1", "the carousel does not start over");
    await dialog(page).waitFor({ state: "detached" });
    await waitForEvent(page, "StartInstall", 2);
    await until(page, () => document.querySelector('.carousel-slide[data-active="true"]')?.getAttribute("data-slide"), (s) => s === "3", "slide 3", 6500);
    await until(page, () => window.__fake.hasPendingDownload(), Boolean, "the retry downloads again");
    assert.equal(await page.evaluate(() => window.__fake.calls("download").length), downloadsBefore + 1);
  },

  async "the carousel's pictures are bitmaps of the screen's pixels"({ open }) {
    const { page } = await open({ scenario: { download: "manual" }, scale: 2 });
    await install(page);
    await carouselBitmapsAt(page, 2);
  },

  async "the welcome screen's pictures are bitmaps drawn for the screen's density"({ open }) {
    for (const scale of [1, 2]) {
      const { page } = await open({ scale });
      const expected = JSON.stringify(Array(3).fill({ bitmap: true, density: scale, decorative: true }));
      await until(page, welcomePictures, (have) => JSON.stringify(have) === expected, `pictures at ${scale}×`);
    }
  },

  async "the carousel's bitmaps are drawn again when the window moves to a screen of another density"({ open }) {
    const { page } = await open({ scenario: { download: "manual" }, scale: 2 });
    await install(page);
    await carouselBitmapsAt(page, 2);
    // What the browser reports when its window moves to another screen. This browser's emulation
    // evaluates media queries again only when the viewport's size changes too, so the width moves
    // by a pixel and back.
    const screen = await page.context().newCDPSession(page);
    for (const scale of [1, 3, 2]) {
      for (const width of [601, 600])
        await screen.send("Emulation.setDeviceMetricsOverride", { width, height: 400, deviceScaleFactor: scale, mobile: false });
      await carouselBitmapsAt(page, scale);
    }
  },

  async "closing during the download is refused each time with InstallingClickQuit"({ open }) {
    const { page } = await open({ scenario: { download: "manual" } });
    await install(page);
    await until(page, () => window.__fake.hasPendingDownload(), Boolean, "download");
    await page.evaluate(() => window.__fake.requestClose());
    await waitForEvent(page, "InstallingClickQuit");
    await page.evaluate(() => window.__fake.requestClose());
    await waitForEvent(page, "InstallingClickQuit", 2);
    assert.deepEqual(await page.evaluate(() => window.__fake.windowActions), []);
    assert.equal(await dialog(page).count(), 0);
  },

  async "the quit dialog: Continue stays, Quit closes, events in order"({ open }) {
    const { page } = await open();
    await page.getByRole("button", { name: "Close" }).click();
    await dialog(page).waitFor();
    assert.equal(await dialog(page).getByRole("heading").innerText(), "Exit Installation");
    await dialog(page).getByRole("button", { name: "Continue" }).click();
    await dialog(page).waitFor({ state: "detached" });
    await waitForEvent(page, "QuitDialogClickCnacel");

    await page.evaluate(() => window.__fake.requestClose());
    await dialog(page).waitFor();
    await page.keyboard.press("Escape");
    await dialog(page).waitFor({ state: "detached" });
    await waitForEvent(page, "QuitDialogClickCnacel", 2);

    await page.evaluate(() => window.__fake.requestClose());
    await dialog(page).waitFor();
    await dialog(page).getByRole("button", { name: "Quit" }).click();
    await until(page, () => window.__fake.windowActions.includes("destroy"), Boolean, "window destroyed");
    const quitEvents = (await eventNames(page)).filter((e) => e.startsWith("QuitDialog"));
    assert.deepEqual(quitEvents, ["QuitDialogClickCnacel", "QuitDialogClickCnacel", "QuitDialogClickQuit", "QuitDialogClickCnacel"]);
    // The close dot asked once, Quit asked again and passed.
    assert.deepEqual(await page.evaluate(() => window.__fake.windowActions), ["request_close", "request_close", "destroy"]);
  },

  async "four quick Shift-clicks and a slow fifth leave test mode off; five quick ones switch it on"({ open }) {
    const { page } = await open();
    const icon = page.locator(".welcome-icon");
    // Bursts are dispatched inside the page, so that a busy machine cannot stretch their spacing.
    const shiftBurst = (count) =>
      page.evaluate((count) => {
        const target = document.querySelector(".welcome-icon");
        for (let i = 0; i < count; i++) target.dispatchEvent(new MouseEvent("click", { bubbles: true, shiftKey: true }));
      }, count);
    await shiftBurst(4);
    await page.waitForTimeout(300);
    await icon.click({ modifiers: ["Shift"] });
    assert.equal(await page.evaluate(() => localStorage.getItem("debug_test")), null);
    assert.equal(await page.locator(".debug-button").count(), 0);

    await page.waitForTimeout(300);
    // A click without Shift in the middle starts over too.
    await shiftBurst(3);
    await page.evaluate(() => document.querySelector(".welcome-icon").dispatchEvent(new MouseEvent("click", { bubbles: true })));
    await shiftBurst(1);
    assert.equal(await page.evaluate(() => localStorage.getItem("debug_test")), null);

    await page.waitForTimeout(300);
    await shiftBurst(5);
    await dialog(page).waitFor();
    assert.equal(await dialog(page).getByRole("heading").innerText(), "测试");
    await until(page, () => document.querySelector(".test-dialog-user")?.textContent, (t) => t === "UserID: 5f2d9c1e-7a43-4c1b-9e0d-2b6a8f3c4d51", "user id");
    assert.equal(await page.evaluate(() => localStorage.getItem("debug_test")), "true");
    assert.equal(await page.locator(".debug-button").count(), 1);

    // "确定" with a URL stores it and reloads; after the reload only the Debug button shows.
    await dialog(page).getByPlaceholder("测试服务器URL").fill("http://127.0.0.1:19599/test");
    await dialog(page).getByRole("button", { name: "确定" }).click();
    await page.waitForLoadState("load");
    await page.locator(".welcome").waitFor();
    await page.getByRole("button", { name: "Debug" }).waitFor();
    assert.equal(await dialog(page).count(), 0);
    assert.equal(await page.evaluate(() => localStorage.getItem("debug_server_url")), "http://127.0.0.1:19599/test");
    await page.getByRole("button", { name: "Debug" }).click();
    assert.equal(await dialog(page).getByPlaceholder("测试服务器URL").inputValue(), "http://127.0.0.1:19599/test");
    // Escape leaves everything as stored, and the next opening shows the stored URL again.
    await dialog(page).getByPlaceholder("测试服务器URL").fill("http://abandoned.invalid");
    await page.keyboard.press("Escape");
    await dialog(page).waitFor({ state: "detached" });
    assert.equal(await page.evaluate(() => localStorage.getItem("debug_server_url")), "http://127.0.0.1:19599/test");
    await page.getByRole("button", { name: "Debug" }).click();
    assert.equal(await dialog(page).getByPlaceholder("测试服务器URL").inputValue(), "http://127.0.0.1:19599/test");
    await dialog(page).getByRole("button", { name: "退出测试" }).click();
    await page.waitForLoadState("load");
    await page.locator(".welcome").waitFor();
    assert.equal(await page.evaluate(() => [localStorage.getItem("debug_test"), localStorage.getItem("debug_server_url")].join()), ",");
    assert.equal(await page.getByRole("button", { name: "Debug" }).count(), 0);
  },

  async "right-click shows no menu and pictures cannot be dragged"({ open }) {
    const { page } = await open();
    const prevented = await page.evaluate(() => {
      const targets = [document.body, document.querySelector(".welcome-icon"), document.querySelector(".welcome-name")];
      return targets.map((target) => {
        const menu = new MouseEvent("contextmenu", { bubbles: true, cancelable: true, button: 2 });
        const drag = new DragEvent("dragstart", { bubbles: true, cancelable: true });
        return [!target.dispatchEvent(menu), !target.dispatchEvent(drag)];
      });
    });
    assert.deepEqual(prevented, [[true, true], [true, true], [true, true]]);
    await page.locator(".welcome-name").click({ button: "right" });
    assert.equal(await page.locator("[role=menu]").count(), 0);
    // A press on the bare background moves the window; one on text does not.
    await page.mouse.click(40, 200);
    await page.locator(".welcome-name").click();
    assert.deepEqual(await page.evaluate(() => window.__fake.windowActions), ["start_dragging"]);
  },

  async "start-up sends the open events once per machine"({ open }) {
    const { page, context } = await open();
    await waitForEvent(page, "FirstOpenInstallationPackage");
    assert.deepEqual((await eventNames(page)).filter((e) => e.includes("Open")), ["OpenInstallationPackage", "FirstOpenInstallationPackage"]);
    assert.equal(await page.evaluate(() => typeof window.sendParse), "function");
    const again = await context.newPage();
    await again.goto(page.url());
    await again.locator(".welcome").waitFor();
    await waitForEvent(again, "OpenInstallationPackage");
    await again.waitForTimeout(300);
    assert.deepEqual((await eventNames(again)).filter((e) => e.includes("Open")), ["OpenInstallationPackage"]);
  },

  async "a full installation ends on the finished screen; Start Now launches and closes"({ open, shoot }) {
    const { page } = await open({ locale: "de-DE" });
    await page.getByRole("button", { name: "Installieren" }).click();
    await page.locator(".finished").waitFor();
    const [success] = await eventsNamed(page, "InstallSuccess");
    assert.match(String(success.extras.eventInfo), /^\d+(\.\d+)?$/);
    assert.equal(await page.locator(".finished-hint").innerText(), "Willkommen bei Lumora Melodrift");
    await page.evaluate(() => window.__fake.events.splice(0));

    const pressed = Date.now();
    await page.getByRole("button", { name: "Jetzt starten" }).click();
    await until(page, () => window.__fake.windowActions.includes("destroy"), Boolean, "window destroyed", 5000);
    assert.ok(Date.now() - pressed >= 1000, "Start Now waits one second");
    assert.deepEqual(await page.evaluate(() => window.__fake.windowActions), ["hide", "request_close", "destroy", "destroy"]);
    assert.deepEqual(await page.evaluate(() => window.__fake.calls("mac_open_app")), [
      { path: "/Applications/Lumora Melodrift.app", lang: "de" },
    ]);
    assert.deepEqual(await page.evaluate(() => window.__fake.openedUrls), [`${GERMAN}/thankyou/install-melodrift-mac/`]);
    assert.deepEqual(await eventNames(page), ["OpenApp"]);
  },

  async "closing the finished screen opens the thank-you page and passes without a dialog"({ open, shoot }) {
    const { page } = await open();
    await install(page);
    await page.locator(".finished").waitFor();
    await shoot(page, "finished");
    await page.getByRole("button", { name: "Close" }).click();
    await until(page, () => window.__fake.windowActions.includes("destroy"), Boolean, "window destroyed");
    assert.equal(await dialog(page).count(), 0);
    assert.deepEqual(await page.evaluate(() => window.__fake.openedUrls), [`${INTERNATIONAL}/thankyou/install-melodrift-mac/`]);
  },

  async "a failed launch shows the window again with a message and Quit"({ open }) {
    const { page } = await open({ scenario: { openFailure: "No such file or directory (os error 2)" } });
    await install(page);
    await page.locator(".finished").waitFor();
    await page.getByRole("button", { name: "Start Now" }).click();
    await dialog(page).waitFor({ timeout: 5000 });
    assert.equal(await dialog(page).getByRole("heading").innerText(), "Unable to Start");
    assert.deepEqual(await page.evaluate(() => window.__fake.windowActions), ["hide", "show", "set_focus"]);
    await dialog(page).getByRole("button", { name: "Quit" }).click();
    await until(page, () => window.__fake.windowActions.includes("destroy"), Boolean, "window destroyed");
  },

  async "a close that passes waits for the events still on their way: quit dialog, error dialog, Start Now"({ open }) {
    const SLOW = { serverDelayMs: 400 };
    const table = [
      {
        name: "quit dialog",
        scenario: SLOW,
        act: async (page) => {
          await page.evaluate(() => window.__fake.requestClose());
          await dialog(page).getByRole("button", { name: "Quit" }).click();
        },
        awaited: ["answered QuitDialogClickQuit", "answered QuitDialogClickCnacel"],
      },
      {
        name: "error dialog",
        scenario: { ...SLOW, downloadFailure: "error sending request for url ({url})" },
        act: async (page) => {
          await install(page);
          await dialog(page).getByRole("button", { name: "Quit" }).click();
        },
        awaited: ["answered InstallFail", "answered /feedback/software/"],
      },
      {
        name: "Start Now",
        scenario: SLOW,
        act: async (page) => {
          await install(page);
          await page.getByRole("button", { name: "Start Now" }).click();
        },
        awaited: ["answered OpenApp"],
      },
    ];
    for (const { name, scenario, act, awaited } of table) {
      const { page } = await open({ scenario });
      // Let the start-up events settle first, so that only the closing's own sends are on their way.
      await waitForEvent(page, "FirstOpenInstallationPackage");
      await until(page, () => window.__fake.timeline.includes("answered FirstOpenInstallationPackage"), Boolean, "start-up answered");
      await act(page);
      await until(page, () => window.__fake.timeline.includes("destroy"), Boolean, `${name}: window destroyed`);
      const timeline = await page.evaluate(() => window.__fake.timeline);
      const destroyed = timeline.indexOf("destroy");
      for (const item of awaited) {
        const at = timeline.indexOf(item);
        assert.ok(at >= 0 && at < destroyed, `${name}: "${item}" before the window went; ${JSON.stringify(timeline)}`);
      }
    }
  },

  async "Install waits for the disk check, and a quit dialog opened meanwhile holds the screen until answered"({ open }) {
    for (const answer of ["Continue", "Quit"]) {
      const { page } = await open({ scenario: { systemInfoDelayMs: 600, download: "manual" } });
      // The start-up's own query first, so the press starts a check of its own.
      await until(page, () => window.__fake.timeline.includes("system info"), Boolean, "start-up system info");
      const button = page.getByRole("button", { name: "Install", exact: true });
      await button.click();
      assert.equal(await button.isDisabled(), true, "Install is disabled while the check runs");
      await page.evaluate(() => window.__fake.requestClose());
      await dialog(page).waitFor();
      await until(page, () => window.__fake.timeline.filter((t) => t === "system info").length, (n) => n >= 2, "the check's answer");
      await page.waitForTimeout(300);
      assert.equal(await page.locator(".progress").count(), 0, "no installation starts under the quit dialog");
      assert.deepEqual((await eventNames(page)).filter((e) => e === "StartInstall"), []);
      await dialog(page).getByRole("button", { name: answer }).click();
      if (answer === "Continue") {
        await page.locator(".progress").waitFor();
        await waitForEvent(page, "StartInstall");
      } else {
        await until(page, () => window.__fake.windowActions.includes("destroy"), Boolean, "window destroyed");
        await page.waitForTimeout(300);
        assert.equal(await page.locator(".progress").count(), 0);
        assert.deepEqual(await page.evaluate(() => window.__fake.calls("download")), []);
      }
    }
  },

  async "a close right after Install's check passed is refused as during the installation, though the progress screen is still loading"({ open }) {
    // The progress screen's code is held back: the installation is accepted and has not begun.
    const { page, release } = await open({ scenario: { download: "manual" }, holdFiles: /\/ProgressScreen-[^/]*\.js$/ });
    await until(page, () => window.__fake.timeline.includes("system info"), Boolean, "start-up system info");
    await install(page);
    await until(page, () => window.__fake.timeline.filter((t) => t === "system info").length, (n) => n >= 2, "the check's answer");
    await page.evaluate(() => window.__fake.requestClose());
    await waitForEvent(page, "InstallingClickQuit");
    assert.equal(await dialog(page).count(), 0, "no quit dialog");
    assert.equal(await page.locator(".progress").count(), 0, "the progress screen is still loading");
    await release();
    await until(page, () => window.__fake.hasPendingDownload(), Boolean, "download");
    await page.waitForTimeout(300);
    assert.equal(await dialog(page).count(), 0, "no quit dialog over the installation");
    assert.deepEqual(await page.evaluate(() => window.__fake.windowActions), []);
  },

  async "a download that stops sending progress shows 0 B/s after about two seconds, the bar staying"({ open }) {
    const { page } = await open({ scenario: { download: "manual" } });
    await install(page);
    await until(page, () => window.__fake.hasPendingDownload(), Boolean, "download");
    await page.evaluate(() => window.__fake.progress({ progress: 1, progressTotal: 512, total: 1024, transferSpeed: 537_600 }));
    await until(page, () => document.querySelector(".progress-speed")?.textContent, (t) => t === "525.0 KB/s", "speed");
    await until(page, () => document.querySelector(".progress-speed")?.textContent, (t) => t === "0 B/s", "speed at rest", 5000);
    assert.equal(await bar(page).getAttribute("aria-valuenow"), "50");
    await page.evaluate(() => window.__fake.progress({ progress: 1, progressTotal: 768, total: 1024, transferSpeed: 1536 }));
    await until(page, () => document.querySelector(".progress-speed")?.textContent, (t) => t === "1.5 KB/s", "speed again");
    assert.equal(await bar(page).getAttribute("aria-valuenow"), "75");
  },

  async "empty parts of a screen move the window; text and controls do not"({ open }) {
    const { page } = await open({ scenario: { download: "manual" } });
    const center = (selector) =>
      page.evaluate((selector) => {
        const r = document.querySelector(selector).getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      }, selector);
    const pressAt = async ([x, y]) => {
      await page.evaluate(() => window.__fake.windowActions.splice(0));
      await page.mouse.click(x, y);
      return page.evaluate(() => window.__fake.windowActions.includes("start_dragging"));
    };
    assert.equal(await pressAt(await center(".header-balance")), true, "the header's balance block");
    assert.equal(await pressAt(await center(".brand-word")), false, "the brand word");

    await install(page);
    await until(page, () => window.__fake.hasPendingDownload(), Boolean, "download");
    const [stripY, gapX, rowY] = await page.evaluate(() => {
      const area = document.querySelector(".progress-area").getBoundingClientRect();
      const step = document.querySelector(".progress-step").getBoundingClientRect();
      const speed = document.querySelector(".progress-speed").getBoundingClientRect();
      return [area.top + area.height / 2, (step.right + speed.left) / 2, step.top + step.height / 2];
    });
    assert.equal(await pressAt([10, stripY]), true, "the progress area's left strip");
    assert.equal(await pressAt([590, stripY]), true, "the progress area's right strip");
    assert.equal(await pressAt([gapX, rowY]), true, "the gap between step text and speed");
    assert.equal(await pressAt(await center(".progress-step")), false, "the step text");
    assert.equal(await pressAt(await center(".progress-speed")), false, "the speed");
  },

  async "carousel captions keep their distance from the window's edges in the longer translations"({ open }) {
    for (const lang of ["de", "fr", "ru"]) {
      const { page } = await open({ scenario: { download: "manual" }, storage: { lang } });
      await page.locator(".welcome .rt-Button").click();
      await page.locator(".carousel").waitFor();
      const extents = await page.evaluate(() =>
        [...document.querySelectorAll(".carousel-caption")].map((caption) => {
          const range = document.createRange();
          range.selectNodeContents(caption);
          const r = range.getBoundingClientRect();
          return [Math.round(r.left), Math.round(r.right)];
        }),
      );
      for (const [index, [left, right]] of extents.entries()) {
        assert.ok(left >= 32 && right <= 568, `${lang} caption ${index + 1} spans ${left}..${right}`);
      }
    }
  },

  async "after the quit dialog closes over the error dialog, Enter presses Retry"({ open }) {
    const { page } = await open({ scenario: { downloadFailure: "error sending request for url ({url})" } });
    await install(page);
    await dialog(page).waitFor();
    await waitForEvent(page, "InstallFail");
    await page.evaluate(() => window.__fake.requestClose());
    await page.getByRole("heading", { name: "Exit Installation" }).waitFor();
    await page.getByRole("button", { name: "Continue" }).click();
    await page.getByRole("heading", { name: "Exit Installation" }).waitFor({ state: "detached" });
    const focused = await page.evaluate(() => document.activeElement?.closest(".message-dialog")?.textContent ?? document.activeElement?.tagName);
    assert.match(focused, /Installation Failed/);
    await page.evaluate(() => (window.__fake.scenario.download = "manual", window.__fake.scenario.downloadFailure = ""));
    await page.keyboard.press("Enter");
    await waitForEvent(page, "StartInstall", 2);
  },

  async "the disk-space dialog keeps 500 MB on one line"({ open }) {
    for (const lang of ["ru", "en"]) {
      const { page } = await open({ scenario: { freeSpace: 1024 }, storage: { lang } });
      await page.locator(".welcome .rt-Button").click();
      await dialog(page).waitFor();
      const message = await dialog(page).locator(".message-dialog-message").textContent();
      assert.ok(message.includes("500\u00a0MB"), `${lang}: ${message}`);
    }
  },
};

// Reading and operating the installer's screens the way a person does: by what is shown.
import { byText, waitFor } from "./webdriver.mjs";

/** Opens the language selector and picks the language shown as `displayName`. */
export async function chooseLanguage(installer, displayName) {
  const trigger = await installer.session.waitVisible("//*[@role='combobox']");
  await trigger.click();
  const option = await installer.session.waitVisible(`//*[@role='option'][normalize-space(.)='${displayName}']`);
  await option.click();
  await waitFor(`${displayName} in the selector`, async () => (await trigger.text()).includes(displayName));
}

/**
 * What the progress area shows now: whether the download step is on, the bar's percentage (undefined
 * while it is indeterminate) and the speed text.
 */
export async function readProgress(installer) {
  return installer.session.execute(`
    const bar = document.querySelector("[role=progressbar]");
    const value = bar && bar.getAttribute("aria-valuenow");
    const speed = document.querySelector(".progress-speed");
    return {
      downloading: !!speed,
      percent: value === null || value === undefined ? undefined : Number(value),
      speed: speed ? speed.textContent.trim() : undefined,
    };
  `);
}

/** The message of the open dialog with the title `title`. */
export async function dialogMessage(installer, title) {
  await installer.session.waitVisible(byText(title));
  const dialog = await installer.session.waitVisible("//*[@role='dialog' or @role='alertdialog']");
  return dialog.text();
}

import { expect, it } from "vitest";
import { INSTALL_STEPS, InstallError } from "../../engine";
import { createI18n } from "../../locales/i18n";
import { errorTextOf } from "./ProgressScreen";

it("the error dialog names the failed step where the texts have a text for it, and only there", () => {
  const texts = createI18n("de", false);
  const keys = Object.fromEntries(INSTALL_STEPS.map((step) => [step, errorTextOf(new InstallError("boom", step), texts)]));
  expect(keys).toEqual({
    none: { key: "hint_error_step_unkonw" },
    info: { key: "hint_error_step", context: "info" },
    download: { key: "hint_error_step", context: "download" },
    verify_file: { key: "hint_error_step", context: "verify_file" },
    install: { key: "hint_error_step", context: "install" },
    clean: { key: "hint_error_step_unkonw" },
    installed: { key: "hint_error_step_unkonw" },
  });
  expect(errorTextOf(new InstallError("No space left on device (os error 28)", "install"), texts)).toEqual({ key: "hint_error_sapce" });
});

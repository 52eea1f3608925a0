import { readdirSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { config, settings } from "../config";
import { createI18n } from "./i18n";
import { LANGUAGES, languageNames, languageTags } from "./languages";
import { localeSettings } from "./locale-settings";
import { resources } from "./resources";
import en from "./texts/en.json";

const t = (language: string) => createI18n(language, false).t;

describe("text lookup", () => {
  it("keeps the English character details and misspelt keys", () => {
    expect(en.hint_user_license_policy).toContain(" \u00b7 ");
    expect(en.hint_install_carousel_1).toContain("high\u2011quality");
    expect(en.hint_install_carousel_3).toContain("35\u00d7");
    expect(en.hint_installer_step_download).toBe("Downloading...");
    expect(Object.keys(en)).toEqual(
      expect.arrayContaining(["install_faild", "hint_error_sapce", "hint_error_sapce_mb", "hint_error_step_unkonw"]),
    );
  });

  it("never lets a line break strand punctuation or a per cent sign that a space sets apart", () => {
    // French spacing before : ; ! ? and the spaced "100 %" must stay on the line of the word before.
    for (const [code, table] of Object.entries(resources)) {
      for (const [key, text] of Object.entries(table.translation as Record<string, string>)) {
        expect(text, `${code}.${key}`).not.toMatch(/ [:;!?%]/);
      }
    }
  });

  it("gives every language the same keys, placeholders, nested references and link tags", () => {
    const shape = (text: string) => (text.match(/\{\{\w+\}\}|\$t\(\w+\)|<\/?\d>/g) ?? []).sort();
    for (const [code, table] of Object.entries(resources)) {
      const texts = table.translation as Record<string, string>;
      for (const key of Object.keys(en) as (keyof typeof en)[]) {
        expect(texts[key], `${code}.${key}`).toBeTruthy();
        expect(shape(texts[key]), `${code}.${key}`).toEqual(shape(en[key]));
      }
    }
  });

  it.each([
    // [language, key, options, expected]
    ["en", "hint_installer_step", { context: "download" }, "Downloading..."],
    ["en", "hint_install_carousel", { context: "2" }, "100% safe: no viruses, no malware."],
    ["en", "hint_install_finished", {}, "Welcome to Lumora Melodrift"],
    ["de", "hint_install_finished", {}, "Willkommen bei Lumora Melodrift"],
    ["ja", "app_name_nodomain", {}, "メロドリフト"],
    ["ja", "app_domain", {}, "Lumora"],
    ["ru", "app_name_nodomain", {}, "Melodrift"],
    ["ru", "install", {}, "Установить"],
    ["xx", "install", {}, "Install"],
    ["de", "link_terms", {}, `${settings.website_de}/eula/`],
    ["fr", "link_privacy", {}, `${settings.website_fr}/privacy-policy/`],
    ["ru", "link_terms", {}, `${settings.website_international}/eula/`],
    ["ja", "link_installed", {}, `${settings.website_ja}/thankyou/install-melodrift-mac/`],
  ])("%s %s %j", (language, key, options, expected) => {
    expect(t(language)(key, options)).toBe(expected);
  });

  it("inserts placeholder values as plain text", () => {
    const text = t("en")("hint_error_sapce_mb", { size: "500 MB" });
    expect(text).toBe(
      "Please ensure that the device has at least 500 MB of available space and the write permissions required for installation.",
    );
    const hostile = t("en")("hint_error_sapce_mb", { size: "<b>&amp;</b> {{size}} $t(app_name)" });
    expect(hostile).toContain("at least <b>&amp;</b> {{size}} $t(app_name) of available");
  });

  it("resolves nested references of the text itself", () => {
    expect(t("en")("hint_user_license_policy")).toBe(
      "I agree to the Lumora <0>End User License Agreement</0> \u00b7 <1>Privacy Policy</1>",
    );
  });

  it("knows each language from one table: its name, its text file, its website", () => {
    expect(LANGUAGES.map(({ textFile }) => textFile).sort()).toEqual(readdirSync(`${import.meta.dirname}/texts`).sort());
    expect(new Set(LANGUAGES.map(({ code }) => code)).size).toBe(LANGUAGES.length);
    // Each tag as the page declares it: valid BCP 47 in canonical form (Chinese of Hong Kong for "hk").
    for (const { tag } of LANGUAGES) expect(Intl.getCanonicalLocales(tag)).toEqual([tag]);
    expect(languageTags.hk).toBe("zh-Hant-HK");
    expect(config.languages).toEqual(["en", "de", "fr", "hk", "ja"]);
    expect(Object.keys(localeSettings).sort()).toEqual(["de", "en", "fr", "hk", "ja"]);
    expect(languageNames).toMatchObject({ hk: "繁体中文", ko: "한국인", es: "español", tr: "Turkish" });
    expect(t("hk")("link_terms")).toBe(`${settings.website_international}/eula/`);
  });
});

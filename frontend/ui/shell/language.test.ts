import { expect, it } from "vitest";
import { chooseLanguage, detectLanguage } from "./language";

it.each([
  ["zh-CN", "hk"],
  ["zh-TW", "hk"],
  ["de-AT", "de"],
  ["fr-CA", "fr"],
  ["ja", "ja"],
  ["JA-JP", "ja"],
  ["pt-BR", "en"],
  ["ru-RU", "en"],
  // A substring test in the order of the selectable languages: the earlier code wins.
  ["de-fr", "de"],
  ["C", "en"],
  ["", "en"],
])("detects %s as %s", (tag, code) => {
  expect(detectLanguage(tag)).toBe(code);
});

it("prefers the stored language over the web view's", () => {
  expect(chooseLanguage("ja", "de-DE")).toBe("ja");
  expect(chooseLanguage("ru", "en-US")).toBe("ru");
  expect(chooseLanguage(null, "de-DE")).toBe("de");
});

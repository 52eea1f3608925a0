import { expect, it } from "vitest";
import { chooseLanguage, declarePageLanguage, detectLanguage } from "./language";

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

it.each([
  ["hk", "zh-Hant-HK"],
  ["de", "de"],
  ["ja", "ja"],
  ["xx", "en"],
])("declares the page's language for %s as %s", (code, tag) => {
  const root = { lang: "en" };
  const real = globalThis.document;
  globalThis.document = { documentElement: root } as unknown as Document;
  try {
    declarePageLanguage(code);
  } finally {
    globalThis.document = real;
  }
  expect(root.lang).toBe(tag);
});

import type { Resource } from "i18next";
import type en from "./texts/en.json";
import { LANGUAGES } from "./languages";
import { localeSettings } from "./locale-settings";

export type TextKey = keyof typeof en;

const textFiles = import.meta.glob<Record<TextKey, string>>("./texts/*.json", { eager: true, import: "default" });

/** The common texts of one language, read from the file the language table names. */
function commonTexts(textFile: string): Record<TextKey, string> {
  const texts = textFiles[`./texts/${textFile}`];
  if (!texts) throw new Error(`no text file ${textFile}`);
  return texts;
}

/** One table per language: its common texts with its per-locale settings, if any, laid over them. */
export const resources: Resource = Object.fromEntries(
  LANGUAGES.map(({ code, textFile }) => [code, { translation: { ...commonTexts(textFile), ...localeSettings[code] } }]),
);

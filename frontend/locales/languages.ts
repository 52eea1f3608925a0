import { settings } from "../config/settings";

/** One language of the installer. */
export interface Language {
  code: string;
  /** Its BCP 47 tag, as the page declares it (the code is the texts' own name, not always a valid tag). */
  tag: string;
  /** Its own name, as the selector shows it. */
  name: string;
  /** Its common texts, a file in texts/. */
  textFile: string;
  /**
   * Root of the brand's website for it. Only these languages have product names and links of their
   * own; the others take the English ones.
   */
  website?: string;
  /** Offered by the selector, in this table's order (which is also the order detection tries). */
  selectable?: boolean;
}

// The one table of languages: every other list of codes, names, text files or websites derives from it.
export const LANGUAGES: readonly Language[] = [
  { code: "en", tag: "en", name: "English", textFile: "en.json", website: settings.website_international, selectable: true },
  { code: "de", tag: "de", name: "Deutsch", textFile: "de.json", website: settings.website_de, selectable: true },
  { code: "fr", tag: "fr", name: "Français", textFile: "fr.json", website: settings.website_fr, selectable: true },
  { code: "hk", tag: "zh-Hant-HK", name: "繁体中文", textFile: "hk.json", website: settings.website_international, selectable: true },
  { code: "ja", tag: "ja", name: "日本語", textFile: "ja.json", website: settings.website_ja, selectable: true },
  { code: "ru", tag: "ru", name: "Русский", textFile: "ru.json" },
  { code: "es", tag: "es", name: "español", textFile: "es.json" },
  { code: "pl", tag: "pl", name: "Polski", textFile: "pl.json" },
  { code: "ko", tag: "ko", name: "한국인", textFile: "ko.json" },
  { code: "it", tag: "it", name: "Italiano", textFile: "it.json" },
  { code: "pt", tag: "pt", name: "Português", textFile: "pt.json" },
  { code: "nl", tag: "nl", name: "Nederlands", textFile: "nl.json" },
  { code: "tr", tag: "tr", name: "Turkish", textFile: "tr.json" },
  { code: "sv", tag: "sv", name: "Svenska", textFile: "sv.json" },
];

export const FALLBACK_LANGUAGE = "en";

/** Display names by code. */
export const languageNames: Record<string, string> = Object.fromEntries(LANGUAGES.map(({ code, name }) => [code, name]));

/** BCP 47 tags by code. */
export const languageTags: Record<string, string> = Object.fromEntries(LANGUAGES.map(({ code, tag }) => [code, tag]));

/** The codes the selector offers, in order. */
export const SELECTABLE_LANGUAGES: readonly string[] = LANGUAGES.filter((language) => language.selectable).map(({ code }) => code);

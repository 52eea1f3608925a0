import { config } from "../../config";
import { FALLBACK_LANGUAGE, languageTags } from "../../locales/languages";

/** Local-storage key of the language the user chose in the selector. */
export const LANGUAGE_KEY = "lang";

/**
 * The language for a preferred language tag such as "en-US": every Chinese locale gets the
 * traditional Chinese texts; otherwise the first selectable code found anywhere in the tag.
 */
export function detectLanguage(tag: string, languages: readonly string[] = config.languages): string {
  const lower = tag.toLowerCase();
  if (lower.includes("zh")) return "hk";
  return languages.find((code) => lower.includes(code)) ?? FALLBACK_LANGUAGE;
}

/** The stored choice when there is one, else the one detected from the web view's language. */
export function chooseLanguage(stored: string | null, preferredTag: string): string {
  return stored ?? detectLanguage(preferredTag);
}

/** Declares `code` as the page's language, so that assistive technology reads the page by its rules. */
export function declarePageLanguage(code: string): void {
  document.documentElement.lang = languageTags[code] ?? languageTags[FALLBACK_LANGUAGE];
}

// Display names of the languages, as the selector shows them.
export const languageNames: Record<string, string> = {
  en: "English",
  ja: "日本語",
  hk: "繁体中文",
  de: "Deutsch",
  fr: "Français",
  ru: "Русский",
  es: "español",
  pl: "Polski",
  ko: "한국인",
  it: "Italiano",
  pt: "Português",
  nl: "Nederlands",
  tr: "Turkish",
  sv: "Svenska",
};

export const FALLBACK_LANGUAGE = "en";

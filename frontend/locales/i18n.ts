import i18next, { type i18n } from "i18next";
import { initReactI18next } from "react-i18next";
import { FALLBACK_LANGUAGE } from "./languages";
import { resources } from "./resources";

/**
 * Creates the text machinery with the given active language. Inserted values are plain text: no
 * HTML escaping (React escapes when rendering) and no "$t(...)" resolution inside them.
 */
export function createI18n(language: string, withReact = true): i18n {
  const instance = i18next.createInstance();
  if (withReact) instance.use(initReactI18next);
  void instance.init({
    resources,
    lng: language,
    fallbackLng: FALLBACK_LANGUAGE,
    load: "currentOnly",
    initAsync: false,
    returnNull: false,
    interpolation: { escapeValue: false, skipOnVariables: true },
    react: { useSuspense: false },
  });
  return instance;
}

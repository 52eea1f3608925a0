import type { Resource } from "i18next";
import { localeSettings } from "./locale-settings";
import de from "./texts/de.json";
import en from "./texts/en.json";
import es from "./texts/es.json";
import fr from "./texts/fr.json";
import hk from "./texts/hk.json";
import it from "./texts/it.json";
import ja from "./texts/ja.json";
import ko from "./texts/ko.json";
import nl from "./texts/nl.json";
import pl from "./texts/pl.json";
import pt from "./texts/pt.json";
import ru from "./texts/ru.json";
import sv from "./texts/sv.json";
import tr from "./texts/tr.json";

export type TextKey = keyof typeof en;

const commonTexts: Record<string, Record<TextKey, string>> = { de, en, es, fr, hk, it, ja, ko, nl, pl, pt, ru, sv, tr };

/** One table per language: its common texts with its per-locale settings, if any, laid over them. */
export const resources: Resource = Object.fromEntries(
  Object.entries(commonTexts).map(([code, texts]) => [
    code,
    { translation: { ...texts, ...(localeSettings as Record<string, object>)[code] } },
  ]),
);

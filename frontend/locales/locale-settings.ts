import { config } from "../config";
import { LANGUAGES } from "./languages";

// Product names and website links of the languages that have a website of their own; every other
// language takes the English ones through the fallback.

export interface LocaleSettings {
  app_name: string;
  app_domain: string;
  app_name_nodomain: string;
  link_installed: string;
  link_terms: string;
  link_privacy: string;
}

const APP_DOMAIN = "Lumora";
const APP_NAME_NODOMAIN = "Melodrift";
/** Where the product's short name is translated. */
const APP_NAME_NODOMAIN_BY_LANGUAGE: Record<string, string> = { ja: "メロドリフト" };

function forWebsite(root: string, appNameNoDomain = APP_NAME_NODOMAIN): LocaleSettings {
  const site = root.replace(/\/+$/, "");
  return {
    app_name: config.app_name,
    app_domain: APP_DOMAIN,
    app_name_nodomain: appNameNoDomain,
    link_installed: `${site}/thankyou/install-melodrift-mac/`,
    link_terms: `${site}/eula/`,
    link_privacy: `${site}/privacy-policy/`,
  };
}

export const localeSettings: Record<string, LocaleSettings> = Object.fromEntries(
  LANGUAGES.flatMap(({ code, website }) =>
    website === undefined ? [] : [[code, forWebsite(website, APP_NAME_NODOMAIN_BY_LANGUAGE[code])]],
  ),
);

import { settings } from "../config";

// Product names and website links of the five locales that have their own; every other language
// takes the English ones through the fallback.

export interface LocaleSettings {
  app_name: string;
  app_domain: string;
  app_name_nodomain: string;
  link_installed: string;
  link_terms: string;
  link_privacy: string;
}

const APP_NAME = "Lumora Melodrift";
const APP_DOMAIN = "Lumora";
const APP_NAME_NODOMAIN = "Melodrift";

function forWebsite(root: string, appNameNoDomain = APP_NAME_NODOMAIN): LocaleSettings {
  const site = root.replace(/\/+$/, "");
  return {
    app_name: APP_NAME,
    app_domain: APP_DOMAIN,
    app_name_nodomain: appNameNoDomain,
    link_installed: `${site}/thankyou/install-melodrift-mac/`,
    link_terms: `${site}/eula/`,
    link_privacy: `${site}/privacy-policy/`,
  };
}

export const localeSettings: Record<"en" | "hk" | "de" | "fr" | "ja", LocaleSettings> = {
  en: forWebsite(settings.website_international),
  hk: forWebsite(settings.website_international),
  de: forWebsite(settings.website_de),
  fr: forWebsite(settings.website_fr),
  ja: forWebsite(settings.website_ja, "メロドリフト"),
};

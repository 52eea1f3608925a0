// Operator settings, injected at build time from one of the files in /settings.
export interface OperatorSettings {
  /** The product this installer installs, as its users know it. */
  product_name: string;
  update_server: string;
  time_server: string;
  analytics_primary_server: string;
  analytics_fallback_server: string;
  analytics_application_id: string;
  analytics_client_version: string;
  feedback_server: string;
  website_international: string;
  website_de: string;
  website_fr: string;
  website_ja: string;
}

declare const __INSTALLER_SETTINGS__: OperatorSettings;

export const settings: OperatorSettings = __INSTALLER_SETTINGS__;

import { SELECTABLE_LANGUAGES } from "../locales/languages";
import { settings } from "./settings";

// The front end's configuration record.
export const config = {
  app_name: settings.product_name,
  update_servers: [settings.update_server] as readonly string[],
  /** The release description's file name on every update server. */
  install_info_document: "latest-mac.yml",
  time_server: settings.time_server,
  parse_server: settings.analytics_primary_server,
  parse_fallback_server: settings.analytics_fallback_server,
  parse_event_name: "RynEvent",
  parse_application_id: settings.analytics_application_id,
  parse_client_version: settings.analytics_client_version,
  feedback_server: settings.feedback_server,
  languages: SELECTABLE_LANGUAGES,
} as const;

export { settings };

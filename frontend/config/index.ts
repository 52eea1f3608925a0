import { platform } from "../bridge/platform";
import { SELECTABLE_LANGUAGES } from "../locales/languages";
import { settings } from "./settings";

// The front end's configuration record.
export const config = {
  app_name: settings.product_name,
  update_servers: [settings.update_server] as readonly string[],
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

/**
 * The release description's file name on every update server, chosen by the platform values as the
 * update servers name it for each system (latest-mac.yml on macOS). Read when asked for, since the
 * values exist only once the host has defined them.
 */
export const releaseDescriptionName = (): string => platform().byOs("latest.yml", "latest-mac.yml");

import { Facility } from "./facilities";
import { invoke } from "./host";

/** Opens a web address in the desktop's default browser. */
export const openUrl = (url: string) => invoke<null>(Facility.openerOpenUrl, { url });

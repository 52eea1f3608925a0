import { Facility } from "./facilities";
import { invoke } from "./host";

export const homeDir = () => invoke<string>(Facility.pathHomeDir);
/** The per-application cache folder: the user's cache folder joined with the bundle identifier. */
export const appCacheDir = () => invoke<string>(Facility.pathAppCacheDir);
export const configDir = () => invoke<string>(Facility.pathConfigDir);
export const join = (...parts: string[]) => invoke<string>(Facility.pathJoin, { parts });

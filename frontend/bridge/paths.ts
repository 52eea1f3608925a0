import { Facility } from "./facilities";
import { invoke } from "./host";

export const homeDir = () => invoke<string>(Facility.pathHomeDir);
/** The per-application cache folder: the user's cache folder joined with the bundle identifier. */
export const appCacheDir = () => invoke<string>(Facility.pathAppCacheDir);
export const configDir = () => invoke<string>(Facility.pathConfigDir);
export const join = (...parts: string[]) => invoke<string>(Facility.pathJoin, { parts });
// Text only: nothing is looked up on disk.
export const normalize = (path: string) => invoke<string>(Facility.pathNormalize, { path });
export const basename = (path: string, ext?: string) => invoke<string>(Facility.pathBasename, { path, ext });
export const dirname = (path: string) => invoke<string>(Facility.pathDirname, { path });
export const extname = (path: string) => invoke<string>(Facility.pathExtname, { path });
export const isAbsolute = (path: string) => invoke<boolean>(Facility.pathIsAbsolute, { path });

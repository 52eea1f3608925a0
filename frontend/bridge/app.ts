import { Facility } from "./facilities";
import { invoke } from "./host";

export const getName = () => invoke<string>(Facility.appName);
export const getVersion = () => invoke<string>(Facility.appVersion);
export const getIdentifier = () => invoke<string>(Facility.appIdentifier);
export const getBundleType = () => invoke<string>(Facility.appBundleType);
export const getShellVersion = () => invoke<string>(Facility.appShellVersion);

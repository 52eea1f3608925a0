export { invoke, host, hasHost, setHost } from "./host";
export { Channel } from "./channel";
export type { HostBridge, CommandArgs } from "./types";

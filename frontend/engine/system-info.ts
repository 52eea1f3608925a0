/** One mounted volume of the system-information record (the members the front end reads). */
export interface DiskRecord {
  mount_point: string;
  available_space: number;
  [key: string]: unknown;
}

/** The host's system-information record (`get_system_info`); only these members are read here. */
export interface SystemInfo {
  os_version?: string | null;
  name?: string;
  disks: DiskRecord[];
  [key: string]: unknown;
}

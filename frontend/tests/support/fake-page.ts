// The page's surroundings for engine and telemetry tests in Node: a fake host with the path and
// application facilities and the platform values, a fresh local storage, and a fake network.

import { defineFakePlatform, FakeHost } from "../../bridge/fake";
import { Facility } from "../../bridge/facilities";
import { setHost } from "../../bridge/host";
import type { SystemInfo } from "../../engine/system-info";
import { FakeNetwork } from "./fake-network";

export const CACHE_DIR = "/home/user/.cache/app.lumora.melodrift.installer";
export const INSTALLER_VERSION = "0.1.12";

export const systemInfo = (overrides: Partial<SystemInfo> = {}): SystemInfo => ({
  hostname: "mac",
  os_version: "14.5",
  name: "MacBookPro18,3",
  disks: [{ mount_point: "/", available_space: 10 * 1024 ** 3 }],
  ...overrides,
});

class MemoryStorage implements Storage {
  private readonly items = new Map<string, string>();
  get length() {
    return this.items.size;
  }
  clear() {
    this.items.clear();
  }
  getItem(key: string) {
    return this.items.get(key) ?? null;
  }
  key(index: number) {
    return [...this.items.keys()][index] ?? null;
  }
  removeItem(key: string) {
    this.items.delete(key);
  }
  setItem(key: string, value: string) {
    this.items.set(key, String(value));
  }
}

export interface FakePage {
  host: FakeHost;
  network: FakeNetwork;
  storage: Storage;
}

/**
 * Installs a fresh fake host and local storage; the host answers the facilities every test needs and
 * defines the platform values as the real host does (macOS on x64).
 */
export function fakePage(): FakePage {
  defineFakePlatform();
  const host = new FakeHost()
    .on(Facility.pathAppCacheDir, () => CACHE_DIR)
    .on(Facility.pathJoin, ({ parts }) => (parts as string[]).join("/").replace(/\/+/g, "/"))
    .on(Facility.appVersion, () => INSTALLER_VERSION)
    .on("get_system_info", () => systemInfo())
    .on("machine_uid", () => "8c4a1d6e-0000-4000-8000-00000000abcd");
  setHost(host);
  const network = new FakeNetwork(host);
  return { host, network, storage: installMemoryStorage() };
}

/** Gives the page a fresh, empty local storage. */
export function installMemoryStorage(): Storage {
  const storage = new MemoryStorage();
  Object.defineProperty(globalThis, "localStorage", { value: storage, configurable: true, writable: true });
  return storage;
}

/** Lets every pending promise chain run. */
export const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

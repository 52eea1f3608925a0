import { beforeEach, afterEach, describe, expect, it, vi } from "vitest";
import type { Channel } from "../bridge/channel";
import { Facility } from "../bridge/facilities";
import { config } from "../config";
import { CACHE_DIR, fakePage, settle, systemInfo, type FakePage } from "../tests/support/fake-page";
import { reply, sendFailureText } from "../tests/support/fake-network";
import { InstallError } from "./install-error";
import type { InstallStep } from "./install-step";
import { archiveFileName, InstallerEngine, WORK_FOLDER_NAME } from "./installer-engine";

const SERVER = config.update_servers[0];
const WORK = `${CACHE_DIR}/lumora-melodrift-installer`;
const doc = (path: string, version = "1.4.2") => `version: ${version}\npath: ${path}\nsha512: q1w2e3==\n`;

let page: FakePage;
let engine: InstallerEngine;
let steps: InstallStep[];
let events: string[];

function hostAnswers(overrides: Record<string, ((args: Record<string, unknown>) => unknown) | undefined> = {}) {
  const handlers: Record<string, ((args: Record<string, unknown>) => unknown) | undefined> = {
    fs_mkdir: () => null,
    download: (args) => {
      (args.onProgress as Channel).deliver({ progress: 5, progressTotal: 5, total: 10, transferSpeed: 1 });
      return null;
    },
    verify_file: () => true,
    install_mac: () => "/Applications/Lumora Melodrift.app",
    fs_remove: () => null,
    mac_open_app: () => null,
    ...overrides,
  };
  for (const [name, handler] of Object.entries(handlers)) if (handler) page.host.on(name, handler);
}

beforeEach(() => {
  page = fakePage();
  events = [];
  engine = new InstallerEngine((name) => void events.push(name));
  steps = [];
  engine.setOnInstallerStep((step) => steps.push(step));
  for (const level of ["log", "info", "warn"] as const) vi.spyOn(console, level).mockImplementation(() => {});
  hostAnswers();
});
afterEach(() => vi.restoreAllMocks());

describe("installer", () => {
  it.each<[string, string, string[]]>([
    ["relative path: server, '/' and path", "Product-1.4.2.zip", [`${SERVER}/Product-1.4.2.zip`]],
    ["path beginning with '/': no extra '/'", "/files/Product-1.4.2.zip", [`${SERVER}/files/Product-1.4.2.zip`]],
    ["full URL: used unchanged, no server walk", "https://cdn.test/Product.zip", ["https://cdn.test/Product.zip"]],
  ])("%s", async (_, path, urls) => {
    page.network.route(SERVER, reply(200, doc(path)));
    const progress: number[] = [];
    await engine.installer({ downloadProgress: (p) => progress.push(p.progress), installerLang: "de" });

    expect(steps).toEqual(["info", "download", "verify_file", "install", "clean", "installed"]);
    expect(engine.step).toBe("installed");
    const downloads = page.host.callsOf("download");
    expect(downloads.map((d) => d.url)).toEqual(urls);
    expect(downloads[0]).toMatchObject({ filePath: `${WORK}/installer-1.4.2.zip`, headers: { "User-Agent": expect.any(String) } });
    expect(progress).toEqual([5]);
    expect(page.host.callsOf("fs_mkdir")).toEqual([{ path: WORK, recursive: true }]);
    expect(page.host.callsOf("verify_file")).toEqual([{ filepath: `${WORK}/installer-1.4.2.zip`, sha512: "q1w2e3==" }]);
    expect(page.host.callsOf("install_mac")).toEqual([{ zipPath: `${WORK}/installer-1.4.2.zip` }]);
    expect(page.host.callsOf("fs_remove")).toEqual([{ dir: WORK }]);

    await engine.open();
    expect(page.host.callsOf("mac_open_app")).toEqual([{ path: "/Applications/Lumora Melodrift.app", lang: "de" }]);
  });

  it("hands the release's signature to verify_file as written, and a refused signature's text to the failure", async () => {
    const signature = "AAECAwQFBgc+/w==";
    page.network.route(SERVER, reply(200, `${doc("p.zip")}signature: ${signature}\n`));
    const refusal = "File validation failed, signed by an unknown key";
    hostAnswers({ verify_file: () => { throw refusal; } });
    const failure = await engine.installer({}).catch((e: unknown) => e);

    expect(page.host.callsOf("verify_file")).toEqual([{ filepath: `${WORK}/installer-1.4.2.zip`, sha512: "q1w2e3==", signature }]);
    expect(failure).toBeInstanceOf(InstallError);
    expect(failure).toMatchObject({ step: "verify_file", message: refusal });
    expect(page.host.callsOf("install_mac")).toEqual([]);
    expect(steps).toEqual(["info", "download", "verify_file", "none"]);
  });

  const DISK_FULL = "No space left on device (os error 28)";
  type Answers = Record<string, ((args: Record<string, unknown>) => unknown) | undefined>;
  it.each<[string, Answers, InstallStep, string, boolean]>([
    ["no server gives the information", { info: () => null }, "info", "fetch info fail code 404 url SERVER/latest-mac.yml message Not Found", false],
    ["folder cannot be made", { fs_mkdir: () => { throw "Permission denied (os error 13)"; } }, "download", "Permission denied (os error 13)", false],
    ["disk full while downloading", { download: () => { throw DISK_FULL; } }, "download", DISK_FULL, true],
    ["download unreachable on both attempts", { download: (a) => { throw sendFailureText(a.url as string); } }, "download", sendFailureText(`${SERVER}/p.zip`), false],
    ["digest mismatch", { verify_file: () => false }, "verify_file", "File validation failed, data inconsistent", false],
    ["placement fails", { install_mac: () => { throw "7z failed (os error 2)"; } }, "install", "7z failed (os error 2)", false],
  ])("%s", async (_, overrides, step, message, space) => {
    const { info, ...host } = overrides;
    page.network.route(SERVER, info !== undefined ? reply(404) : reply(200, doc("p.zip")));
    hostAnswers(host);
    const failure = await engine.installer({}).catch((e: unknown) => e);

    expect(failure).toBeInstanceOf(InstallError);
    const error = failure as InstallError;
    const text = message.replace("SERVER", SERVER);
    expect(error.step).toBe(step);
    expect(error.message).toBe(text);
    expect(String(error)).toBe(`InstallError {step: ${step}, message: ${text}}`);
    expect(error.getSystemError()).toBe(space ? "space" : undefined);
    const working = ["info", "download", "verify_file", "install"] as const;
    expect(steps).toEqual([...working.slice(0, working.indexOf(step as never) + 1), "none"]);
    expect(engine.step).toBe("none");
  });

  it("a failed cleanup is only logged", async () => {
    page.network.route(SERVER, reply(200, doc("p.zip")));
    hostAnswers({ fs_remove: () => { throw "denied"; } });
    await engine.installer({});
    expect(steps.at(-1)).toBe("installed");
    expect(console.warn).toHaveBeenCalledWith("clean cache", "denied");
  });

  it("a retry after a failure starts at info, reuses the information and downloads again", async () => {
    page.network.route(SERVER, reply(200, doc("p.zip")));
    let verifications = 0;
    hostAnswers({ verify_file: () => ++verifications > 1 });
    await expect(engine.installer({})).rejects.toBeInstanceOf(InstallError);
    await engine.installer({});
    expect(steps).toEqual(["info", "download", "verify_file", "none", "info", "download", "verify_file", "install", "clean", "installed"]);
    expect(page.network.requestsTo(`${SERVER}/latest-mac.yml`)).toHaveLength(1);
    expect(page.host.callsOf("download")).toHaveLength(2);
  });

  it("an error page served as the release description fails at info, and Retry works once the server recovers", async () => {
    page.network.route(SERVER, reply(200, "Error: Service Unavailable"));
    await engine.init();
    await expect(engine.installer({})).rejects.toMatchObject({ step: "info", message: expect.stringContaining("not a release description") });
    expect(engine.info).toBeUndefined();
    expect(page.host.callsOf("download")).toHaveLength(0);
    page.network.route(SERVER, reply(200, doc("p.zip")));
    await engine.installer({});
    expect(engine.step).toBe("installed");
    expect(page.host.callsOf("download")[0].filePath).toBe(`${WORK}/installer-1.4.2.zip`);
  });

  it("works out the work folder once per run, across a failed run and its retry", async () => {
    page.network.route(SERVER, reply(200, doc("p.zip")));
    let verifications = 0;
    hostAnswers({ verify_file: () => ++verifications > 1 });
    await expect(engine.installer({})).rejects.toBeInstanceOf(InstallError);
    await engine.installer({});
    expect(page.host.callsOf(Facility.pathAppCacheDir)).toHaveLength(1);
    expect(page.host.callsOf("fs_remove")).toEqual([{ dir: WORK }]);
  });

  it("walks the archive download over the servers and reports a failed one", async () => {
    page.network.route(SERVER, reply(200, doc("p.zip")));
    hostAnswers({ download: () => { throw "No such file or directory (os error 2)"; } });
    await expect(engine.installer({})).rejects.toMatchObject({ step: "download" });
    await settle();
    expect(events).toEqual(["ServerRequestFailed"]);
  });

  it("a download continued after a broken connection installs without a failure event", async () => {
    page.network.route(SERVER, reply(200, doc("p.zip")));
    let call = 0;
    hostAnswers({
      download: (args) => {
        (args.onProgress as Channel).deliver({ progress: 5, progressTotal: 5 * (call + 1), total: 10, transferSpeed: 1 });
        if (call++ === 0) throw `request or response body error for url (${SERVER}/p.zip)`;
        return null;
      },
    });
    await engine.installer({});
    await settle();
    expect(steps).toEqual(["info", "download", "verify_file", "install", "clean", "installed"]);
    expect(page.host.callsOf("download").map((args) => [args.url, args.resume])).toEqual([
      [`${SERVER}/p.zip`, true],
      [`${SERVER}/p.zip`, true],
    ]);
    expect(events).toEqual([]);
  });

  it.each([["1.4/../../x"], ["..\\evil"], ["a/b"], [".."]])("refuses version %j that leaves the work folder", async (version) => {
    page.network.route(SERVER, reply(200, `version: "${version.replace(/\\/g, "\\\\")}"\npath: p.zip\nsha512: x\n`));
    const failure = await engine.installer({}).catch((e: unknown) => e);
    expect(failure).toMatchObject({ step: "download", message: expect.stringContaining("not usable in a file name") });
    expect(page.host.callsOf("download")).toHaveLength(0);
  });

  it("names the archive after the version as written", () => {
    expect(archiveFileName("2.0")).toBe("installer-2.0.zip");
    expect(() => archiveFileName(undefined)).toThrow("no version");
    expect(WORK_FOLDER_NAME).toBe("lumora-melodrift-installer");
  });
});

describe("getSystemError", () => {
  it.each<[string, string | undefined]>([
    ["write failed: No space left on device (os error 28)", "space"],
    ["(os error 28) at the start", "space"],
    ["No such file or directory (os error 2)", undefined],
    ["os error 28 without the mark", undefined],
  ])("%s", (message, kind) => {
    expect(new InstallError(message, "download").getSystemError()).toBe(kind);
  });
});

describe("open", () => {
  it("falls back to /Applications/<product>.app when the placement gave no path", async () => {
    page.network.route(SERVER, reply(200, doc("p.zip")));
    hostAnswers({ install_mac: () => null });
    await engine.installer({});
    await engine.open();
    expect(page.host.callsOf("mac_open_app")).toEqual([{ path: "/Applications/Lumora Melodrift.app", lang: "en" }]);
  });

  it("passes a launch failure to the caller", async () => {
    hostAnswers({ mac_open_app: () => { throw "open fail Some(1)"; } });
    await expect(engine.open()).rejects.toBe("open fail Some(1)");
  });
});

describe("assertDiskSize", () => {
  const MiB500 = 524288000;
  it.each<[string, { mount_point: string; available_space: number }[], boolean]>([
    ["exactly 500 MiB passes", [{ mount_point: "/", available_space: MiB500 }], true],
    ["one byte less fails", [{ mount_point: "/", available_space: MiB500 - 1 }], false],
    ["first match in list order, not the longest", [{ mount_point: "/", available_space: 0 }, { mount_point: "/Applications", available_space: 2 * MiB500 }], false],
    ["mount points compared without case", [{ mount_point: "/APPLICATIONS", available_space: MiB500 }, { mount_point: "/", available_space: 0 }], true],
    ["no disk holds the path", [{ mount_point: "/Volumes/X", available_space: 2 * MiB500 }], false],
  ])("%s", async (_, disks, expected) => {
    page.host.on("get_system_info", () => systemInfo({ disks }));
    expect(await engine.assertDiskSize("/Applications")).toBe(expected);
  });

  it("fails the check when the system information cannot be read", async () => {
    page.host.on("get_system_info", () => { throw "path contains invalid UTF-8 characters"; });
    expect(await engine.assertDiskSize("/Applications")).toBe(false);
    expect(console.warn).toHaveBeenCalledWith("assertDiskSize", "path contains invalid UTF-8 characters");
  });

  it("always asks for a fresh record, while loadSystemInfo reuses the cached one", async () => {
    await engine.loadSystemInfo();
    await engine.loadSystemInfo();
    await engine.assertDiskSize("/Applications");
    expect(page.host.callsOf("get_system_info")).toHaveLength(2);
  });
});

describe("loadSystemInfo", () => {
  /** A get_system_info that answers only when the test says so. */
  function slowSystemInfo() {
    const queries: { resolve: (record: unknown) => void; reject: (text: string) => void }[] = [];
    page.host.on("get_system_info", () => new Promise((resolve, reject) => queries.push({ resolve, reject })));
    return { answer: (record: unknown) => queries.shift()!.resolve(record), fail: (text: string) => queries.shift()!.reject(text) };
  }

  it("callers that ask while a query runs share it, a refresh included; a later refresh asks again", async () => {
    const host = slowSystemInfo();
    const calls = [engine.loadSystemInfo(), engine.loadSystemInfo(), engine.loadSystemInfo(true)];
    const record = systemInfo({ name: "shared" });
    host.answer(record);
    expect(await Promise.all(calls)).toEqual([record, record, record]);
    expect(page.host.callsOf("get_system_info")).toHaveLength(1);
    expect(await engine.loadSystemInfo()).toBe(record);
    expect(page.host.callsOf("get_system_info")).toHaveLength(1);

    const fresh = engine.loadSystemInfo(true);
    host.answer(systemInfo({ name: "fresh" }));
    expect((await fresh).name).toBe("fresh");
    expect(page.host.callsOf("get_system_info")).toHaveLength(2);
  });

  it("a failed query fails every caller sharing it, keeps the cached record, and the next call asks again", async () => {
    const host = slowSystemInfo();
    const first = engine.loadSystemInfo();
    host.answer(systemInfo({ name: "cached" }));
    await first;
    const shared = [engine.loadSystemInfo(true), engine.loadSystemInfo(true)];
    host.fail("report failed");
    for (const call of shared) await expect(call).rejects.toBe("report failed");
    expect(engine.systemInfo?.name).toBe("cached");
    const again = engine.loadSystemInfo(true);
    host.answer(systemInfo({ name: "later" }));
    expect((await again).name).toBe("later");
    expect(page.host.callsOf("get_system_info")).toHaveLength(3);
  });
});

describe("init", () => {
  it("fetches time then information, calls the start listener, then marks itself started", async () => {
    page.network.route(config.time_server, reply(200)).route(SERVER, reply(200, doc("p.zip")));
    const order: string[] = [];
    engine.setOnInited(() => order.push(`listener inited=${engine.inited}`));
    await engine.init();
    expect(order).toEqual(["listener inited=false"]);
    expect(engine.inited).toBe(true);
    expect(page.network.requests.map((r) => r.method)).toEqual(["OPTIONS", "GET"]);
    expect(engine.info?.version).toBe("1.4.2");

    const late = vi.fn();
    engine.setOnInited(late);
    expect(late).toHaveBeenCalledTimes(1);
  });

  it("logs a failed information fetch and still finishes", async () => {
    page.network.route(SERVER, reply(503));
    const listener = vi.fn();
    engine.setOnInited(listener);
    await engine.init();
    expect(listener).toHaveBeenCalledTimes(1);
    expect(console.warn).toHaveBeenCalledWith("init fetchInfo ", expect.objectContaining({ message: expect.stringContaining("fail code 503") }));
    expect(engine.step).toBe("none");
  });
});

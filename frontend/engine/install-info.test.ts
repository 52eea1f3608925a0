import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { defineFakePlatform } from "../bridge/fake";
import { config } from "../config";
import { fakePage, settle, type FakePage } from "../tests/support/fake-page";
import { reply, sendFailureText, unreachable } from "../tests/support/fake-network";
import { InstallInfoSource, parseInstallInfo } from "./install-info";

const DOC = "version: 1.4.2\npath: Product-1.4.2.zip\nsha512: q1w2e3==\nreleaseDate: '2024-03-05'\n";

let page: FakePage;
let events: [string, Record<string, unknown> | undefined, boolean | undefined][];
let source: InstallInfoSource;

beforeEach(() => {
  page = fakePage();
  events = [];
  source = new InstallInfoSource((name, extras, mayFetchInfo) => void events.push([name, extras, mayFetchInfo]));
  vi.spyOn(console, "info").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

function twoServers() {
  page.storage.setItem("debug_test", "false");
  vi.spyOn(source, "serverUrls", "get").mockReturnValue(["http://a.test/m", "http://b.test/m"]);
}

describe("parseInstallInfo", () => {
  const rest = "\npath: p.zip\nsha512: q1w2e3==";
  it.each<[string, string, string]>([
    ["plain text version", "version: 1.4.2", "1.4.2"],
    ["number-like version kept as written", "version: 2.0", "2.0"],
    ["integer version kept as written", "version: 3", "3"],
    ["quoted version", 'version: "2.0"', "2.0"],
    ["alias of a number-like version kept as written", "base: &v 2.10\nversion: *v", "2.10"],
  ])("%s", async (_, text, version) => {
    const info = await parseInstallInfo(text + rest);
    expect(info.version).toBe(version);
    expect(typeof info.version).toBe("string");
  });

  it.each<[string, string, string | undefined]>([
    ["a Base64 signature, as written", "signature: AAECAwQFBgc+/w==", "AAECAwQFBgc+/w=="],
    ["a number-like signature, as written", "signature: 1e3", "1e3"],
    ["an empty signature: empty, so the host calls it unsigned", "signature:", ""],
    ["a list as signature: empty", "signature: [a, b]", ""],
    ["no signature: absent", "size: 1", undefined],
  ])("%s", async (_, text, signature) => {
    const info = await parseInstallInfo(`version: 1.4.2${rest}\n${text}\n`);
    expect(info.signature).toBe(signature);
    expect("signature" in info).toBe(signature !== undefined);
  });

  it("keeps the other two members as written too, and every other member as parsed", async () => {
    const info = await parseInstallInfo("version: 1\npath: 20240305\nsha512: 1e3\nsize: 42\n");
    expect(info).toEqual({ version: "1", path: "20240305", sha512: "1e3", size: 42 });
  });

  it.each([
    ["not YAML", "version: [1.4.2\n"],
    ["an HTML page", "<html>\n<body>Sorry</body>\n</html>"],
    ["a list", "- 1\n- 2"],
    ["a JSON error body", '{"error":"maintenance","code":503}'],
    ["a plain error line", "Error: Service Unavailable"],
    ["no version", "path: a.zip\nsha512: x"],
    ["no sha512", "version: 1.4.2\npath: a.zip"],
    ["an empty path", 'version: 1.4.2\npath: ""\nsha512: x'],
    ["a blank path", 'version: 1.4.2\npath: "  "\nsha512: x'],
    ["a null version", "version: ~\npath: a.zip\nsha512: x"],
    ["a version with no value", "version:\npath: a.zip\nsha512: x"],
    ["a mapping as version", "version: {major: 1}\npath: a.zip\nsha512: x"],
    ["a list as sha512", "version: 1.4.2\npath: a.zip\nsha512: [a, b]"],
    ["an alias of a mapping as path", "p: &p {a: 1}\nversion: 1.4.2\npath: *p\nsha512: x"],
  ])("refuses %s", async (_, text) => {
    await expect(parseInstallInfo(text)).rejects.toThrow();
  });
});

describe("fetchInfo and the server walk", () => {
  it("one server answering: stored, logged, no events", async () => {
    page.network.route(config.update_servers[0], reply(200, DOC));
    const info = await source.fetchInfo();
    expect(info).toMatchObject({ version: "1.4.2", path: "Product-1.4.2.zip", sha512: "q1w2e3==" });
    expect(source.info).toBe(info);
    expect(page.network.requests[0]).toMatchObject({ url: `${config.update_servers[0]}/latest-mac.yml`, method: "GET" });
    expect(page.network.requests[0].headers.map(([name]) => name)).toEqual(["User-Agent"]);
    expect(console.info).toHaveBeenCalledWith("install info", info);
    await settle();
    expect(events).toEqual([]);
  });

  it("names the release description by the platform values the host defined", async () => {
    defineFakePlatform({ os: "win" });
    page.network.route(config.update_servers[0], reply(200, DOC));
    await source.fetchInfo();
    expect(page.network.requests.map((r) => r.url)).toEqual([`${config.update_servers[0]}/latest.yml`]);
  });

  it("fails clearly, asking no server, when the host defined no platform values", async () => {
    for (const name of ["os", "arch", "byOs", "byArch"]) delete (globalThis as Record<string, unknown>)[name];
    await expect(source.fetchInfo()).rejects.toThrow("platform value window.os must be one of win, mac, but it is not defined");
    expect(page.network.requests).toEqual([]);
  });

  it("first server refusing, second answering: failure then rescue, tagged fetch_info, info not fetched for them", async () => {
    twoServers();
    page.network.route("http://a.test", unreachable).route("http://b.test", reply(200, DOC));
    await source.fetchInfo();
    await settle();
    expect(events).toEqual([
      ["ServerRequestFailed", { eventInfo: "http://a.test/m", eventInfo1: "fetch_info", eventInfo2: sendFailureText("http://a.test/m/latest-mac.yml") }, false],
      ["UseSpareServerRequestSuccess", { eventInfo: "http://b.test/m", eventInfo1: "fetch_info" }, false],
    ]);
    // The refused server got its one direct retry before the walk moved on.
    expect(page.network.requests.map((r) => r.url.split("/")[2])).toEqual(["a.test", "a.test", "b.test"]);
  });

  it("a walk for the archive sends its events with info fetching allowed and fails with the last failure", async () => {
    twoServers();
    const walk = source.queueServerUrls("download_zip", async (url) => {
      throw new Error(`down ${url}`);
    });
    await expect(walk).rejects.toThrow("down http://b.test/m");
    await settle();
    expect(events.map(([name, extras, may]) => [name, extras?.eventInfo2, may])).toEqual([
      ["ServerRequestFailed", "down http://a.test/m", true],
      ["ServerRequestFailed", "down http://b.test/m", true],
    ]);
  });

  it("a 404 fails with status, final URL and status text, and keeps earlier information", async () => {
    page.network.route(config.update_servers[0], reply(200, DOC));
    const first = await source.fetchInfo();
    page.network.route(config.update_servers[0], { ...reply(404, "missing"), url: "http://final.test/latest-mac.yml" });
    await expect(source.fetchInfo()).rejects.toThrow("fetch info fail code 404 url http://final.test/latest-mac.yml message Not Found");
    expect(source.info).toBe(first);
  });

  it("a document that is not YAML counts as a failed server", async () => {
    page.network.route(config.update_servers[0], reply(200, "version: [\n"));
    await expect(source.fetchInfo()).rejects.toBeTruthy();
    await settle();
    expect(events.map(([name]) => name)).toEqual(["ServerRequestFailed"]);
  });

  it.each([
    ["a JSON error body", '{"error":"maintenance","code":503}', "no version, path, sha512"],
    ["a plain error line", "Error: Service Unavailable", "no version, path, sha512"],
    ["a document without sha512", "version: 1.4.2\npath: p.zip\n", "no sha512"],
  ])("a 200 with %s is a failed server: never stored, and the walk moves on", async (_, body, reason) => {
    twoServers();
    page.network.route("http://a.test", reply(200, body)).route("http://b.test", reply(200, DOC));
    const info = await source.fetchInfo();
    expect(info.version).toBe("1.4.2");
    expect(source.info).toBe(info);
    await settle();
    expect(events.map(([name, extras]) => [name, extras?.eventInfo])).toEqual([
      ["ServerRequestFailed", "http://a.test/m"],
      ["UseSpareServerRequestSuccess", "http://b.test/m"],
    ]);
    expect(events[0][1]?.eventInfo2).toBe(`latest-mac.yml is not a release description: ${reason}`);
  });

  it("a bad answer from the only server leaves the information absent, so the next fetch asks again", async () => {
    page.network.route(config.update_servers[0], reply(200, '{"error":"maintenance","code":503}'));
    await expect(source.fetchInfo()).rejects.toThrow("not a release description");
    expect(source.info).toBeUndefined();
    page.network.route(config.update_servers[0], reply(200, DOC));
    await expect(source.fetchInfo()).resolves.toMatchObject({ version: "1.4.2" });
  });

  const MiB = 1024 * 1024;
  /** A valid document padded with a comment to exactly `bytes` bytes of UTF-8. */
  const padded = (bytes: number, filler = "x") => {
    const head = `${DOC}#`;
    const fillerBytes = new TextEncoder().encode(filler).length;
    const room = bytes - head.length;
    return head + filler.repeat(Math.floor(room / fillerBytes)) + "x".repeat(room % fillerBytes);
  };
  it.each([
    ["exactly 1 MiB: read", padded(MiB), true],
    ["1 MiB and one byte: refused", padded(MiB + 1), false],
    ["fewer than 1 Mi characters but more than 1 MiB of UTF-8: refused", padded(MiB + 2, "é"), false],
  ])("%s", async (_, body, accepted) => {
    twoServers();
    page.network.route("http://a.test", reply(200, body)).route("http://b.test", reply(200, "version: 9\npath: b.zip\nsha512: y\n"));
    const info = await source.fetchInfo();
    expect(info.version).toBe(accepted ? "1.4.2" : "9");
    // The cap travels with the request, so the host stops reading there.
    expect(page.network.requests[0].maxBodySize).toBe(MiB);
    await settle();
    const failures = events.filter(([name]) => name === "ServerRequestFailed").map(([, extras]) => extras?.eventInfo2);
    expect(failures).toEqual(accepted ? [] : [`response body larger than ${MiB} bytes for url (http://a.test/m/latest-mac.yml)`]);
  });

  it("the host's refusal of a larger body is a failed server with no direct retry", async () => {
    twoServers();
    const refusal = `response body larger than ${MiB} bytes for url (http://a.test/m/latest-mac.yml)`;
    page.network
      .route("http://a.test", () => {
        throw refusal;
      })
      .route("http://b.test", reply(200, DOC));
    await source.fetchInfo();
    await settle();
    expect(page.network.requests.map((r) => r.url.split("/")[2])).toEqual(["a.test", "b.test"]);
    expect(events[0]).toEqual(["ServerRequestFailed", { eventInfo: "http://a.test/m", eventInfo1: "fetch_info", eventInfo2: refusal }, false]);
  });

  it("test mode without a stored URL asks for /latest-mac.yml with no server, which fails", async () => {
    page.storage.setItem("debug_test", "true");
    expect(source.serverUrls).toEqual([""]);
    await expect(source.fetchInfo()).rejects.toBe("builder error for url (/latest-mac.yml)");
    expect(page.network.requests.map((r) => r.url)).toEqual(["/latest-mac.yml"]);
    page.storage.setItem("debug_server_url", "http://test.test/x");
    expect(source.serverUrls).toEqual(["http://test.test/x"]);
    page.storage.setItem("debug_test", "yes");
    expect(source.serverUrls).toEqual([...config.update_servers]);
  });
});

describe("fetchServerTime", () => {
  const NOW = Date.UTC(2024, 2, 5, 8, 0, 0);
  const httpDate = (offsetMs: number) => new Date(NOW + offsetMs).toUTCString();

  it.each<[string, () => unknown, number]>([
    ["5 s ahead: no correction", () => reply(200, "", [["Date", httpDate(5000)]]), 0],
    ["exactly 6 s behind: no correction", () => reply(200, "", [["Date", httpDate(-6000)]]), 0],
    ["7 s ahead: full difference", () => reply(200, "", [["date", httpDate(7000)]]), 7000],
    ["405 with a Date header still counts", () => reply(405, "", [["Date", httpDate(-3600_000)]]), -3600_000],
    ["no Date header", () => reply(200), 0],
    ["unreadable Date header", () => reply(200, "", [["Date", "yesterday"]]), 0],
    ["unreachable", () => unreachable({ url: config.time_server } as never), 0],
  ])("%s", async (_, answer, offset) => {
    vi.useFakeTimers({ now: NOW, toFake: ["Date"] });
    page.network.route(config.time_server, answer as never);
    await source.fetchServerTime();
    expect(source.safeDate - NOW).toBe(offset);
    expect(page.network.requests[0]).toMatchObject({ url: config.time_server, method: "OPTIONS", headers: [] });
  });
});

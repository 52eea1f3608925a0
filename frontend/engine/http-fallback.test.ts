import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Channel } from "../bridge/channel";
import type { HttpRequestOptions } from "../bridge/http";
import { config } from "../config";
import { fakePage, type FakePage } from "../tests/support/fake-page";
import { reply, sendFailureText, sequence, unreachable } from "../tests/support/fake-network";
import { downloadWithProxyFallback, fetchWithProxyFallback, testSystemProxy, urlAuthority } from "./http-fallback";

let page: FakePage;
beforeEach(() => {
  page = fakePage();
});
afterEach(() => vi.restoreAllMocks());

describe("fetchWithProxyFallback", () => {
  const placeholder = (noProxy: string) => ({ all: { url: "http://127.0.0.1:8080", noProxy } });

  it.each<[string, string, Parameters<typeof sequence>, HttpRequestOptions, unknown[], number | string]>([
    ["send failure, direct retry answers", "http://updates.test/a", ["unreachable", reply(200, "ok")], {}, [null, placeholder("updates.test")], 200],
    ["no-proxy entry keeps the port", "https://updates.test:8443/a", ["unreachable", reply(200)], {}, [null, placeholder("updates.test:8443")], 200],
    ["both attempts fail: host text", "http://updates.test/a", ["unreachable"], {}, [null, placeholder("updates.test")], sendFailureText("http://updates.test/a")],
    ["caller's proxy: no second attempt", "http://updates.test/a", ["unreachable"], { proxy: { all: { url: "http://proxy.test:3128" } } }, [{ all: { url: "http://proxy.test:3128" } }], sendFailureText("http://updates.test/a")],
    ["404 is an answer, one attempt", "http://updates.test/a", [reply(404)], {}, [null], 404],
    ["500 is an answer, one attempt", "http://updates.test/a", [reply(500)], {}, [null], 500],
  ])("%s", async (_, url, steps, options, proxies, outcome) => {
    page.network.route("http", sequence(...steps));
    const result = fetchWithProxyFallback(url, { headers: { "User-Agent": "ua" }, ...options });
    if (typeof outcome === "number") expect((await result).status).toBe(outcome);
    else await expect(result).rejects.toBe(outcome);
    expect(page.network.requests.map((r) => r.proxy)).toEqual(proxies);
    expect(page.network.requests.every((r) => r.url === url && r.headers[0][1] === "ua")).toBe(true);
  });

  it("passes any other failure on after one attempt", async () => {
    await expect(fetchWithProxyFallback("ftp://updates.test/a")).rejects.toBe("builder error for url (ftp://updates.test/a)");
    expect(page.network.requests).toHaveLength(1);
  });

  it("reads the authority as the third piece of the URL", () => {
    expect(urlAuthority("http://a.test:81/x/y")).toBe("a.test:81");
    expect(urlAuthority("latest-mac.yml")).toBe("");
  });
});

describe("downloadWithProxyFallback", () => {
  type DownloadArgs = { id: number; url: string; filePath: string; onProgress: Channel; headers: object; noProxy?: boolean };

  it.each<[string, string[], number, string | null]>([
    ["send failure: second attempt without proxy, fresh id and channel", [sendFailureText("http://u.test/z"), "ok"], 2, null],
    ["both attempts fail: second failure reaches the caller", [sendFailureText("http://u.test/z"), "second failure"], 2, "second failure"],
    ["other failure: no second attempt", ["No space left on device (os error 28)"], 1, "No space left on device (os error 28)"],
  ])("%s", async (_, answers, attempts, failure) => {
    let call = 0;
    page.host.on("download", (args) => {
      const { onProgress } = args as unknown as DownloadArgs;
      onProgress.deliver({ progress: call, progressTotal: 10, total: 100, transferSpeed: 1 });
      const answer = answers[call++];
      if (answer !== "ok") throw answer;
      return null;
    });
    const progress: unknown[] = [];
    const result = downloadWithProxyFallback("http://u.test/z", "/w/installer-1.zip", {
      progressHandler: (p) => progress.push(p.progress),
      headers: new Map([["User-Agent", "ua"]]),
    });
    if (failure) await expect(result).rejects.toBe(failure);
    else await result;

    const calls = page.host.callsOf("download") as unknown as DownloadArgs[];
    expect(calls).toHaveLength(attempts);
    expect(calls[0]).not.toHaveProperty("noProxy");
    for (const args of calls) {
      expect(args).toMatchObject({ url: "http://u.test/z", filePath: "/w/installer-1.zip", headers: { "User-Agent": "ua" } });
      expect(Number.isInteger(args.id) && args.id >= 0 && args.id < 2 ** 32).toBe(true);
    }
    if (attempts === 2) {
      expect(calls[1].noProxy).toBe(true);
      expect(calls[1].id).not.toBe(calls[0].id);
      expect(calls[1].onProgress).not.toBe(calls[0].onProgress);
    }
    expect(progress).toEqual(attempts === 2 ? [0, 1] : [0]);
  });

  it("sends an empty header object when none are given", async () => {
    page.host.on("download", () => null);
    await downloadWithProxyFallback("http://u.test/z", "/w/f.zip");
    expect(page.host.callsOf("download")[0].headers).toEqual({});
  });
});

describe("testSystemProxy", () => {
  let lines: string[];
  beforeEach(() => {
    lines = [];
    const record = (level: string) => (...values: unknown[]) => void lines.push([level, ...values.map(String)].join(" "));
    vi.spyOn(console, "log").mockImplementation(record("log"));
    vi.spyOn(console, "warn").mockImplementation(record("warn"));
  });
  const yml = `${config.update_servers[0]}/latest-mac.yml`;

  it.each<[string, () => unknown, (() => unknown) | null, string[]]>([
    ["no proxy: no request", () => null, null, ["log system proxy null"]],
    ["proxy answers", () => "http://proxy.test:3128/", () => reply(200), ["log system proxy http://proxy.test:3128/", `log proxy test end, url ${yml} response code 200`]],
    ["proxy fails", () => "http://proxy.test:3128/", () => unreachable({ url: yml } as never), ["log system proxy http://proxy.test:3128/", `warn proxy test error ${sendFailureText(yml)}`]],
    ["lookup fails", () => { throw "denied"; }, null, ["warn get_system_proxy denied", "log system proxy undefined"]],
  ])("%s", async (_, lookup, server, expected) => {
    page.host.on("get_system_proxy", lookup);
    if (server) page.network.route("http", server as never);
    await testSystemProxy();
    expect(lines).toEqual(expected);
    if (!server) expect(page.network.requests).toHaveLength(0);
    for (const request of page.network.requests) {
      expect(request).toMatchObject({ url: yml, method: "HEAD", proxy: { all: { url: "http://proxy.test:3128/" } } });
      expect(request.headers.map(([name]) => name)).toEqual(["User-Agent"]);
    }
  });
});

// The engine and telemetry through the real host's commands (download, verify_file, fs_mkdir,
// fs_remove, get_system_info, the HTTP facility) against loopback servers that record what arrived.

import { createHash, randomBytes } from "node:crypto";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { Facility } from "../../bridge/facilities";
import { setHost } from "../../bridge/host";
import type { HttpFetchArgs } from "../../bridge/http";
import { config } from "../../config";
import { InstallError, InstallerEngine, testSystemProxy, WORK_FOLDER_NAME, type DownloadProgress } from "../../engine";
import { Telemetry } from "../../telemetry";
import { installMemoryStorage } from "../support/fake-page";
import { runHostStartupScript } from "../support/host-startup-script.mjs";
import { InvokeHost } from "./invoke-host";
import { header, RecordingServer, type RawRequest } from "./recording-server";

const build = resolve(process.env.INSTALLER_BUILD_DIR ?? "../build/loopback");
const harness = resolve(build, "tools/invoke");
const ARCHIVE = randomBytes(300 * 1024 + 17);
const DIGEST = createHash("sha512").update(ARCHIVE).digest("base64");
/** The archive's signature by the loopback flavour's release key, made by the publisher tool. */
const SIGNATURE = (() => {
  const folder = mkdtempSync(join(tmpdir(), "engine-host-release-"));
  try {
    writeFileSync(join(folder, "archive.zip"), ARCHIVE);
    const description = execFileSync(resolve(build, "tools/publish-release"),
      ["sign", resolve("../tests/e2e/product/loopback-release.key"), join(folder, "archive.zip"), "2.0"], { encoding: "utf8" });
    return /^signature: (.*)$/m.exec(description)![1];
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
})();
/** Loopback ports of this suite's range: a recording forward proxy, and one where nothing listens. */
const PROXY_PORT = 19414;
const DEAD_PROXY = "http://127.0.0.1:19419";
const portOf = (url: string) => Number(new URL(url).port);
const PORTS = {
  update: portOf(config.update_servers[0]),
  primary: portOf(config.parse_server),
  fallback: portOf(config.parse_fallback_server),
  feedback: portOf(config.feedback_server),
  proxy: PROXY_PORT,
};
const INSTALLED_APP = "/Applications/Lumora Melodrift.app";

const servers = {
  update: new RecordingServer(),
  primary: new RecordingServer(),
  fallback: new RecordingServer(),
  feedback: new RecordingServer(),
  proxy: new RecordingServer(),
};
let cacheDir: string;

/** A host over the harness; shell facilities and the placement (which writes to /Applications) are local. */
function realHost(env: NodeJS.ProcessEnv = {}) {
  const clean = { ...process.env };
  for (const name of ["ALL_PROXY", "HTTP_PROXY", "HTTPS_PROXY", "NO_PROXY", "REQUEST_METHOD"]) {
    delete clean[name];
    delete clean[name.toLowerCase()];
  }
  const host = new InvokeHost(
    harness,
    {
      [Facility.pathAppCacheDir]: () => cacheDir,
      [Facility.pathJoin]: ({ parts }) => join(...(parts as string[])),
      [Facility.appVersion]: () => "0.1.12",
      install_mac: () => INSTALLED_APP,
    },
    { ...clean, ...env },
  );
  setHost(host);
  return host;
}

const text = (request: RawRequest) => request.body.toString("utf8");
const yml = (version: string, path: string, sha512 = DIGEST) =>
  `version: ${version}\npath: ${path}\nsha512: ${sha512}\nreleaseDate: '2024-03-05'\nsignature: ${SIGNATURE}\n`;

beforeAll(async () => {
  // The window injects its start-up script before the page runs; the harness has no window.
  runHostStartupScript();
  await Promise.all(Object.entries(servers).map(([name, server]) => server.listen(PORTS[name as keyof typeof servers])));
});
afterAll(async () => {
  await Promise.all(Object.values(servers).map((server) => server.close()));
});
beforeEach(() => {
  cacheDir = mkdtempSync(join(tmpdir(), "engine-host-"));
  installMemoryStorage();
  for (const server of Object.values(servers)) server.requests.length = 0;
  for (const level of ["log", "info", "warn"] as const) vi.spyOn(console, level).mockImplementation(() => {});
  return () => {
    rmSync(cacheDir, { recursive: true, force: true });
    vi.restoreAllMocks();
  };
});

describe("install pipeline through the host", () => {
  it("fetches the information and the archive past a dead system proxy, verifies it and cleans up", async () => {
    servers.update.handler = (request, response) => {
      if (request.path === "/melodrift-update-mac/latest-mac.yml") response.writeHead(200).end(yml("2.0", "Product-2.0.zip"));
      else if (request.path === "/melodrift-update-mac/Product-2.0.zip") response.writeHead(200, { "Content-Length": ARCHIVE.length }).end(ARCHIVE);
      else response.writeHead(404).end();
    };
    const host = realHost({ HTTP_PROXY: DEAD_PROXY, http_proxy: DEAD_PROXY });
    const engine = new InstallerEngine(() => {});
    const steps: string[] = [];
    engine.setOnInstallerStep((step) => steps.push(step));
    const progress: DownloadProgress[] = [];

    const info = await engine.fetchInfo();
    expect(info).toMatchObject({ version: "2.0", path: "Product-2.0.zip", sha512: DIGEST });
    await engine.installer({ downloadProgress: (p) => progress.push(p), installerLang: "ja" });

    expect(steps).toEqual(["info", "download", "verify_file", "install", "clean", "installed"]);
    // Both requests went through the dead proxy first, then directly.
    const fetches = host.calls.filter((c) => c.name === Facility.httpFetch).map((c) => c.args as unknown as HttpFetchArgs);
    expect(fetches.map((f) => f.proxy)).toEqual([null, { all: { url: "http://127.0.0.1:8080", noProxy: `127.0.0.1:${PORTS.update}` } }]);
    const downloads = host.calls.filter((c) => c.name === "download").map((c) => c.args);
    expect(downloads.map((d) => d.noProxy)).toEqual([undefined, true]);
    expect(downloads[0].filePath).toBe(join(cacheDir, WORK_FOLDER_NAME, "installer-2.0.zip"));
    expect(servers.update.requests.map((r) => r.path)).toEqual(["/melodrift-update-mac/latest-mac.yml", "/melodrift-update-mac/Product-2.0.zip"]);
    expect(header(servers.update.requests[0], "User-Agent")).toBeDefined();

    expect(progress.length).toBeGreaterThan(0);
    expect(progress.at(-1)).toMatchObject({ progressTotal: ARCHIVE.length, total: ARCHIVE.length });
    expect(progress.reduce((sum, p) => sum + p.progress, 0)).toBe(ARCHIVE.length);
    expect(existsSync(join(cacheDir, WORK_FOLDER_NAME))).toBe(false);
  });

  it("carries the host's failure texts into the steps", async () => {
    let document = "";
    servers.update.handler = (request, response) => {
      if (request.path.endsWith("/latest-mac.yml") && document) response.writeHead(200).end(document);
      else if (request.path.endsWith("/good.zip")) response.writeHead(200).end(ARCHIVE);
      else response.writeHead(404, "Not Found").end("missing");
    };
    realHost();
    const engine = new InstallerEngine(() => {});
    const updateUrl = config.update_servers[0];

    await expect(engine.fetchInfo()).rejects.toThrow(`fetch info fail code 404 url ${updateUrl}/latest-mac.yml message Not Found`);

    document = yml("1.4.2", "gone.zip");
    await engine.fetchInfo();
    const missing = (await engine.installer({}).catch((e: unknown) => e)) as InstallError;
    expect(missing).toBeInstanceOf(InstallError);
    expect(missing.step).toBe("download");
    expect(missing.message).toContain("404");

    document = yml("1.4.2", "good.zip", createHash("sha512").update("other").digest("base64"));
    await engine.fetchInfo();
    await expect(engine.installer({})).rejects.toMatchObject({ step: "verify_file", message: "File validation failed, data inconsistent" });
  });
});

describe("release descriptions that are not one, through the host", () => {
  const MiB = 1024 * 1024;
  const padded = (bytes: number) => {
    const head = `${yml("1.4.2", "p.zip")}#`;
    return head + "x".repeat(bytes - head.length);
  };

  it.each([
    ["exactly 1 MiB is read", MiB, true],
    ["2 MiB is a failed server, refused with the host's words", 2 * MiB, false],
  ])("%s", async (_, size, accepted) => {
    servers.update.handler = (_, response) => response.writeHead(200).end(padded(size));
    const host = realHost();
    const events: unknown[][] = [];
    const engine = new InstallerEngine((...event) => void events.push(event));
    const url = `${config.update_servers[0]}/latest-mac.yml`;
    if (accepted) await expect(engine.fetchInfo()).resolves.toMatchObject({ version: "1.4.2" });
    else await expect(engine.fetchInfo()).rejects.toThrow(`response body larger than ${MiB} bytes for url (${url})`);
    expect(host.calls.find((c) => c.name === Facility.httpFetch)?.args).toMatchObject({ maxBodySize: MiB });
    expect(events.map(([name]) => name)).toEqual(accepted ? [] : ["ServerRequestFailed"]);
    expect(engine.info).toEqual(accepted ? expect.objectContaining({ version: "1.4.2" }) : undefined);
  });

  it("an error page served with 200 fails the installation at info; Retry installs once the server recovers", async () => {
    let document = '{"error":"maintenance","code":503}';
    servers.update.handler = (request, response) => {
      if (request.path.endsWith("/latest-mac.yml")) response.writeHead(200).end(document);
      else if (request.path.endsWith("/good.zip")) response.writeHead(200).end(ARCHIVE);
      else response.writeHead(404).end();
    };
    realHost();
    const engine = new InstallerEngine(() => {});
    await engine.init();
    await expect(engine.installer({})).rejects.toMatchObject({ step: "info", message: expect.stringContaining("not a release description") });
    document = yml("1.4.2", "good.zip");
    await engine.installer({});
    expect(engine.step).toBe("installed");
    expect(servers.update.requests.map((r) => r.path).filter((p) => p.endsWith(".zip"))).toEqual(["/melodrift-update-mac/good.zip"]);
  });
});

describe("system information through the host", () => {
  it("callers asking while the query runs share one query", async () => {
    const host = realHost();
    const engine = new InstallerEngine(() => {});
    const [a, b, c] = await Promise.all([engine.loadSystemInfo(), engine.loadSystemInfo(), engine.assertDiskSize("/")]);
    expect(a).toBe(b);
    expect(Array.isArray(a.disks)).toBe(true);
    expect(typeof c).toBe("boolean");
    expect(host.calls.filter((call) => call.name === "get_system_info")).toHaveLength(1);
  });
});

describe("proxy test through the host", () => {
  it("asks the host for the system proxy and sends the HEAD request through it", async () => {
    servers.proxy.handler = (_, response) => response.writeHead(200).end();
    const proxy = `http://127.0.0.1:${PROXY_PORT}`;
    realHost({ HTTP_PROXY: proxy, http_proxy: proxy });
    await testSystemProxy();

    const yml = `${config.update_servers[0]}/latest-mac.yml`;
    expect(console.log).toHaveBeenNthCalledWith(1, "system proxy", `${proxy}/`);
    expect(console.log).toHaveBeenNthCalledWith(2, "proxy test end, url", yml, "response code", 200);
    expect(servers.proxy.requests.map((r) => [r.method, r.path])).toEqual([["HEAD", yml]]);
    expect(servers.update.requests).toHaveLength(0);
  });
});

describe("telemetry through the host's HTTP facility", () => {
  const created = (_: RawRequest, response: import("node:http").ServerResponse) =>
    response.writeHead(201, { "Content-Type": "application/json" }).end('{"objectId":"a1","createdAt":"2024-03-05T08:07:03.100Z"}');
  const rejected = (_: RawRequest, response: import("node:http").ServerResponse) =>
    response.writeHead(400, { "Content-Type": "application/json" }).end('{"code":141,"error":"refused"}');

  async function telemetryOverHost() {
    realHost();
    const engine = new InstallerEngine(() => {});
    servers.update.handler = (_, response) => response.writeHead(200).end(yml("1.4.2", "p.zip"));
    await engine.fetchInfo();
    return new Telemetry(engine, { random: () => 0, sleep: async () => {} });
  }

  it("posts an event exactly as built: method, path, content type and compact JSON body", async () => {
    servers.primary.handler = created;
    const telemetry = await telemetryOverHost();
    await telemetry.sendParse("StartInstall", { eventInfo: "/Applications", eventInfo1: "no" });

    expect(servers.primary.requests).toHaveLength(1);
    const [request] = servers.primary.requests;
    expect(request.method).toBe("POST");
    expect(request.path).toBe("/parse/classes/RynEvent");
    expect(header(request, "Content-Type")).toBe("text/plain");
    expect(header(request, "User-Agent")).toMatch(/.+\/.+/);
    expect(header(request, "Content-Length")).toBe(String(request.body.length));
    // Nothing the page did not ask for: no Accept, no Accept-Encoding.
    expect(request.headers.map(([name]) => name.toLowerCase()).sort()).toEqual(["content-length", "content-type", "host", "user-agent"]);
    const body = JSON.parse(text(request));
    expect(text(request)).toBe(JSON.stringify(body));
    expect(Object.keys(body)).toEqual([
      "event", "name", "os", "osVersion", "version", "installerVersion", "userID", "language", "device", "eventTime",
      "eventInfo", "eventInfo1", "_ApplicationId", "_ClientVersion", "_InstallationId",
    ]);
    expect(body).toMatchObject({ event: "StartInstall", name: "Lumora Melodrift", os: "mac", version: "1.4.2", installerVersion: "0.1.12", language: "en" });
    expect(servers.fallback.requests).toHaveLength(0);
  });

  it("reports an event refused by both servers to the feedback server, and posts the failure log", async () => {
    servers.primary.handler = rejected;
    servers.fallback.handler = rejected;
    servers.feedback.handler = (_, response) => response.writeHead(200).end("ok");
    const telemetry = await telemetryOverHost();
    await telemetry.sendParse("OpenApp");
    await vi.waitFor(() => expect(servers.feedback.requests).toHaveLength(1), { timeout: 10_000 });

    const [report] = servers.feedback.requests;
    expect(report.method).toBe("POST");
    expect(report.path).toBe("/parse/error/");
    expect(header(report, "Content-Type")).toBe("text/plain;charset=UTF-8");
    for (const request of servers.feedback.requests.concat(servers.primary.requests, servers.fallback.requests)) {
      expect(header(request, "Accept")).toBeUndefined();
      expect(header(request, "Accept-Encoding")).toBeUndefined();
    }
    const body = JSON.parse(text(report));
    expect(Object.keys(body)).toEqual(["data", "error", "userID", "os", "os_version", "product", "version", "installerVersion", "event"]);
    expect(body).toMatchObject({ error: "AnalyticsError {code: 141, message: refused}", event: "OpenApp", version: "1.4.2" });
    expect(JSON.parse(body.data).event).toBe("OpenApp");

    await telemetry.sendInstallerFailLog();
    const form = servers.feedback.requests[1];
    expect(form.path).toBe("/feedback/software/");
    expect([header(form, "Accept"), header(form, "Accept-Encoding")]).toEqual([undefined, undefined]);
    expect(header(form, "Content-Type")).toBe("application/x-www-form-urlencoded;charset=UTF-8");
    expect(text(form)).toMatch(/^userID=[^&]+&product=Lumora\+Melodrift&event=installer&content=installer\+fail%0A/);
    expect(new URLSearchParams(text(form)).get("attachment")).toBe("[]");
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { defineFakePlatform } from "../bridge/fake";
import type { HttpFetchAnswer } from "../bridge/http";
import { config } from "../config";
import type { InstallInfo } from "../engine";
import { logs } from "../engine/console-capture";
import { fakePage, settle, systemInfo, type FakePage } from "../tests/support/fake-page";
import { reply, sendFailureText, sequence } from "../tests/support/fake-network";
import { INSTALLATION_ID_KEY } from "./analytics-client";
import type { EventSource } from "./event-record";
import { Telemetry } from "./telemetry";

const PRIMARY = `${config.parse_server}/classes/RynEvent`;
const FALLBACK = `${config.parse_fallback_server}/classes/RynEvent`;
const ERROR_REPORTS = `${config.feedback_server}/parse/error/`;
const FAIL_LOG = `${config.feedback_server}/feedback/software/`;
const MACHINE = "8c4a1d6e-0000-4000-8000-00000000abcd";
const CREATED = reply(201, '{"objectId":"x1","createdAt":"2024-03-05T08:07:03.100Z"}');

type Step = HttpFetchAnswer | "unreachable";

let page: FakePage;
let source: EventSource & { info: InstallInfo | undefined; fetchInfo: ReturnType<typeof vi.fn> };
let waits: number[];
let telemetry: Telemetry;

function newTelemetry() {
  const t = new Telemetry(source, { random: () => 0.5, sleep: async (ms) => void waits.push(ms) });
  t.setLanguageProvider(() => "de");
  return t;
}

beforeEach(() => {
  page = fakePage();
  waits = [];
  source = {
    info: { version: "1.4.2", path: "p.zip", sha512: "x" },
    safeDate: Date.UTC(2024, 2, 5, 8, 7, 3, 45),
    fetchInfo: vi.fn(async () => {
      throw new Error("fetch info fail code 404 url u message Not Found");
    }),
    loadSystemInfo: async () => systemInfo(),
  };
  telemetry = newTelemetry();
  vi.spyOn(console, "warn").mockImplementation(() => {});
  vi.spyOn(console, "log").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

function servers(primary: Step[], fallback: Step[] = [CREATED], feedback: Step[] = [reply(200)]) {
  page.network
    .route(config.parse_server, sequence(...primary))
    .route(config.parse_fallback_server, sequence(...fallback))
    .route(config.feedback_server, sequence(...feedback));
}
const bodies = (url: string) => page.network.requestsTo(url).map((r) => JSON.parse(r.body ?? "null"));

describe("wire format", () => {
  it("posts the record's fields in order, then the three protocol members, as compact JSON text/plain", async () => {
    servers([CREATED]);
    await telemetry.sendParse("StartInstall", { eventInfo: "/Applications", eventInfo1: "no" });
    const [request] = page.network.requests;
    const id = page.storage.getItem(INSTALLATION_ID_KEY)!;
    expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(INSTALLATION_ID_KEY).toBe(`ryn-analytics/${config.parse_application_id}/installationId`);
    expect(request.url).toBe(PRIMARY);
    expect(request.method).toBe("POST");
    expect(request.headers).toEqual([["Content-Type", "text/plain"]]);
    expect(request.proxy).toBeNull();
    expect(request.body).toBe(
      '{"event":"StartInstall","name":"Lumora Melodrift","os":"mac","osVersion":"14.5","version":"1.4.2",' +
        `"installerVersion":"0.1.12","userID":"${MACHINE}","language":"de","device":"MacBookPro18,3",` +
        '"eventTime":"2024-03-05T08:07:03.045Z","eventInfo":"/Applications","eventInfo1":"no",' +
        `"_ApplicationId":"${config.parse_application_id}","_ClientVersion":"${config.parse_client_version}",` +
        `"_InstallationId":"${id}"}`,
    );

    // A later start on the same machine reuses the stored installation id.
    await newTelemetry().sendParse("OpenInstallationPackage");
    expect(bodies(PRIMARY)[1]._InstallationId).toBe(id);
  });

  it("fills absent system values and an absent install information", async () => {
    servers([CREATED]);
    source.info = undefined;
    source.loadSystemInfo = async () => systemInfo({ os_version: null, name: "" });
    await telemetry.sendParse("ServerRequestFailed", {}, false);
    expect(bodies(PRIMARY)[0]).toMatchObject({ osVersion: "", version: "", device: "unknown" });
    expect(source.fetchInfo).not.toHaveBeenCalled();
  });

  const long = (n: number) => "a".repeat(n);
  it.each<[string, unknown, string | undefined]>([
    ["899 units sent whole", long(899), long(899)],
    ["900 units sent whole", long(900), long(900)],
    ["901 units cut to 900", long(901), long(900)],
    ["1500 units cut to 900", long(1500), long(900)],
    ["surrogate pair straddling the cut keeps its first half", `${long(899)}😀`, `${long(899)}\ud83d`],
    ["empty text left out", "", undefined],
    ["zero left out", 0, undefined],
    ["false left out", false, undefined],
    ["null left out", null, undefined],
    ["number as text", 42.5, "42.5"],
  ])("extra value: %s", async (_, value, sent) => {
    servers([CREATED]);
    await telemetry.sendParse("InstallSuccess", { eventInfo: value });
    const body = page.network.requests[0].body!;
    const parsed = JSON.parse(body); // must stay valid JSON, lone surrogate included
    expect(parsed.eventInfo).toBe(sent);
    if (sent === undefined) expect(body).not.toContain("eventInfo");
  });
});

describe("delivery, retries and the fallback server", () => {
  const r503 = reply(503);
  it.each<[string, Step[], number, number[], boolean]>([
    ["503 three times then 201: four attempts, delivered", [r503, r503, r503, CREATED], 4, [125, 250, 500], false],
    ["no answer at all: five attempts, then the fallback", ["unreachable"], 5, [125, 250, 500, 1000], true],
    ["500 every time: five attempts, then the fallback", [reply(500)], 5, [125, 250, 500, 1000], true],
    ["400: one attempt, then the fallback", [reply(400, '{"code":141,"error":"bad"}')], 1, [], true],
    ["200 that is not JSON: a failure", [reply(200, "<html>")], 1, [], true],
  ])("%s", async (_, primary, attempts, pauses, usedFallback) => {
    servers(primary);
    await telemetry.sendParse("OpenApp");
    expect(page.network.requestsTo(PRIMARY)).toHaveLength(attempts);
    expect(waits).toEqual(pauses);
    expect(page.network.requestsTo(FALLBACK)).toHaveLength(usedFallback ? 1 : 0);
  });

  it("back-off is round(125 × u × 2^k): at most 250, 500, 1000, 2000 ms", async () => {
    servers(["unreachable"], ["unreachable"]);
    const t = new Telemetry(source, { random: () => 0.999999, sleep: async (ms) => void waits.push(ms) });
    await t.sendParse("OpenApp");
    expect(waits).toEqual([250, 500, 1000, 2000, 250, 500, 1000, 2000]);
  });

  it("primary down, fallback up: the first event moves over, later ones go straight to the fallback", async () => {
    servers([reply(400, "down")]);
    await telemetry.sendParse("OpenInstallationPackage");
    await telemetry.sendParse("SelectLanguage", { eventInfo: "ja" });
    expect(bodies(PRIMARY).map((b) => b.event)).toEqual(["OpenInstallationPackage"]);
    expect(bodies(FALLBACK).map((b) => b.event)).toEqual(["OpenInstallationPackage", "SelectLanguage"]);
    expect(page.network.requestsTo(config.feedback_server)).toHaveLength(0);
  });

  it.each<[string, Step, string, number]>([
    ["{code, error} from the server", reply(400, '{"code":141,"error":"bad"}'), "AnalyticsError {code: 141, message: bad}", 1],
    ["other text: 107 quoting it", reply(400, "oops"), "AnalyticsError {code: 107, message: the analytics server answered with invalid JSON: oops}", 1],
    [
      "JSON without code: 107, worded as the refusal it is",
      { ...reply(403, '{"error":"unauthorized"}'), statusText: "Forbidden" },
      'AnalyticsError {code: 107, message: the analytics server refused the event with status 403: {"error":"unauthorized"}}',
      1,
    ],
    ["empty rejection: 100", reply(404), "AnalyticsError {code: 100, message: the analytics server could not be reached (status 404)}", 1],
    ["2xx not JSON: 107", reply(200, "fine"), "AnalyticsError {code: 107, message: the analytics server answered with invalid JSON: fine}", 1],
    ["no answer: 100", "unreachable", `AnalyticsError {code: 100, message: the analytics server could not be reached: ${sendFailureText(FALLBACK)}}`, 5],
  ])("both down, %s: one error report, after one delivery try per server", async (_, answer, error, attempts) => {
    servers([answer], [answer]);
    await telemetry.sendParse("StartInstall", { eventInfo: "/Applications", eventInfo1: "no" });
    await vi.waitFor(() => expect(page.network.requestsTo(ERROR_REPORTS)).toHaveLength(1));
    expect(page.network.requestsTo(PRIMARY)).toHaveLength(attempts);
    expect(page.network.requestsTo(FALLBACK)).toHaveLength(attempts);
    expect(bodies(ERROR_REPORTS)[0].error).toBe(error);

    // After the switch an event makes no primary attempt and ends in its own report.
    await telemetry.sendParse("OpenApp");
    await vi.waitFor(() => expect(page.network.requestsTo(ERROR_REPORTS)).toHaveLength(2));
    expect(page.network.requestsTo(PRIMARY)).toHaveLength(attempts);
  });

  it("the switch is shared by events in flight: one that fails after it is reported, not retried", async () => {
    servers([reply(400, "down")], [reply(400, "down")]);
    await Promise.all([telemetry.sendParse("OpenInstallationPackage"), telemetry.sendParse("FirstOpenInstallationPackage")]);
    await vi.waitFor(() => expect(page.network.requestsTo(ERROR_REPORTS)).toHaveLength(2));
    expect(bodies(PRIMARY).map((b) => b.event)).toEqual(["OpenInstallationPackage", "FirstOpenInstallationPackage"]);
    expect(bodies(FALLBACK).map((b) => b.event)).toEqual(["OpenInstallationPackage"]);
  });

  it("an event that cannot be built is tried again on the fallback and then dropped", async () => {
    servers([CREATED]);
    source.info = undefined;
    await telemetry.sendParse("OpenInstallationPackage");
    expect(source.fetchInfo).toHaveBeenCalledTimes(2);
    expect(page.network.requests).toHaveLength(0);
    // The failure moved the run to the fallback server.
    source.info = { version: "1.4.2", path: "p.zip", sha512: "x" };
    await telemetry.sendParse("OpenApp");
    expect(page.network.requestsTo(FALLBACK)).toHaveLength(1);
  });

  it("never fails its caller, even when the host has no HTTP facility", async () => {
    page.host.on("http.fetch", () => {
      throw "Command http.fetch not found";
    });
    page.host.on("get_system_info", () => {
      throw "no info";
    });
    await expect(telemetry.sendParse("OpenApp")).resolves.toBeUndefined();
  });
});

describe("waiting for sends in flight", () => {
  /** A route whose answers wait until the test releases them. */
  function held(answer: HttpFetchAnswer) {
    const waiting: (() => void)[] = [];
    return {
      handler: () => new Promise<HttpFetchAnswer>((resolve) => waiting.push(() => resolve(answer))),
      release: () => waiting.splice(0).forEach((go) => go()),
      count: () => waiting.length,
    };
  }
  const resolvedYet = (promise: Promise<unknown>) => {
    let done = false;
    void promise.then(() => (done = true));
    return () => done;
  };

  it("waits for events, their error reports and the failure log, started before or during the wait", async () => {
    const feedback = held(reply(200));
    servers([reply(400, "down")], [reply(400, "down")]);
    page.network.route(config.feedback_server, feedback.handler);
    void telemetry.sendParse("QuitDialogClickQuit");
    void telemetry.sendInstallerFailLog();
    const sent = resolvedYet(telemetry.whenSent(10_000));
    // The event fails on both servers and its error report starts while the wait is on.
    await vi.waitFor(() => expect(feedback.count()).toBe(2));
    await settle();
    expect(sent()).toBe(false);
    feedback.release();
    await vi.waitFor(() => expect(sent()).toBe(true));
  });

  it("gives up after its bound when a send hangs, and resolves at once when nothing is on its way", async () => {
    const primary = held(CREATED);
    page.network.route(config.parse_server, primary.handler);
    await telemetry.whenSent(10_000);
    void telemetry.sendParse("OpenApp");
    const started = Date.now();
    await telemetry.whenSent(50);
    expect(Date.now() - started).toBeGreaterThanOrEqual(45);
    expect(primary.count()).toBe(1);
    primary.release();
  });
});

describe("user identifier", () => {
  it("uses the placeholder while the host fails, asks again next time, then keeps the first value", async () => {
    let answers: unknown[] = ["boom", "", MACHINE, "other"];
    page.host.on("machine_uid", () => {
      const answer = answers.shift();
      if (answer === "boom") throw "no hardware uuid";
      return answer;
    });
    expect(await telemetry.loadUserId()).toBe("0000-0000-0000-0000");
    expect(console.warn).toHaveBeenCalledWith("machine_uid", "no hardware uuid");
    expect(await telemetry.loadUserId()).toBe("0000-0000-0000-0000");
    expect(await telemetry.loadUserId()).toBe(MACHINE);
    expect(await telemetry.loadUserId()).toBe(MACHINE);
    expect(page.host.callsOf("machine_uid")).toHaveLength(3);
    answers = [];
  });
});

describe("error report", () => {
  it("posts the record as a JSON string with the member order of the report, through the direct retry", async () => {
    servers([reply(400, "down")], [reply(400, "down")], ["unreachable", reply(200)]);
    source.loadSystemInfo = async () => systemInfo({ os_version: null });
    source.info = undefined;
    await telemetry.sendParse("ServerRequestFailed", { eventInfo: "http://a.test", eventInfo1: "fetch_info", eventInfo2: "boom" }, false);
    await vi.waitFor(() => expect(page.network.requestsTo(ERROR_REPORTS)).toHaveLength(2));
    const [first, retry] = page.network.requestsTo(ERROR_REPORTS);
    expect(first.proxy).toBeNull();
    expect(retry.proxy).toEqual({ all: { url: "http://127.0.0.1:8080", noProxy: ERROR_REPORTS.split("/")[2] } });
    expect(retry.method).toBe("POST");
    expect(retry.headers).toEqual([]);
    const record = JSON.parse(page.network.requestsTo(FALLBACK)[0].body!);
    for (const key of ["_ApplicationId", "_ClientVersion", "_InstallationId"]) delete record[key];
    expect(retry.body).toBe(
      JSON.stringify({
        data: JSON.stringify(record),
        error: "AnalyticsError {code: 107, message: the analytics server answered with invalid JSON: down}",
        userID: MACHINE,
        os: "mac",
        os_version: null,
        product: "Lumora Melodrift",
        version: "",
        installerVersion: "0.1.12",
        event: "ServerRequestFailed",
      }),
    );
    expect(JSON.parse(JSON.parse(retry.body!).data).eventInfo2).toBe("boom");
    expect(retry.body).toContain('"os_version":null');
  });

  it("leaves os_version out when the record has no such member", async () => {
    servers([reply(400)], [reply(400)]);
    source.loadSystemInfo = async () => ({ disks: [], name: "M" });
    await telemetry.sendParse("OpenApp");
    await vi.waitFor(() => expect(page.network.requestsTo(ERROR_REPORTS)).toHaveLength(1));
    expect(Object.keys(bodies(ERROR_REPORTS)[0])).toEqual(["data", "error", "userID", "os", "product", "version", "installerVersion", "event"]);
  });
});

describe("platform values", () => {
  it("the event, its error report and the failure log name the system the host defined", async () => {
    defineFakePlatform({ os: "win" });
    servers([reply(400)], [reply(400)]);
    await telemetry.sendParse("OpenApp");
    await vi.waitFor(() => expect(page.network.requestsTo(ERROR_REPORTS)).toHaveLength(1));
    expect(bodies(PRIMARY)[0].os).toBe("win");
    expect(bodies(ERROR_REPORTS)[0].os).toBe("win");
    await telemetry.sendInstallerFailLog();
    expect(new URLSearchParams(page.network.requestsTo(FAIL_LOG)[0].body!).get("os")).toBe("win");
  });
});

describe("failure log", () => {
  beforeEach(() => logs.splice(1, logs.length, "[2024-3-5 9:7:3:45][log] download output /w/installer-1.4.2.zip", "[2024-3-5 9:7:4:0][error] install fail boom"));

  it("posts the form once, as a plain request, and only logs it on later failures", async () => {
    page.network.route(config.feedback_server, sequence("unreachable"));
    await telemetry.sendInstallerFailLog();
    const [request] = page.network.requestsTo(FAIL_LOG);
    expect(page.network.requests).toHaveLength(1); // no direct retry
    expect(request.proxy).toBeNull();
    expect(request.method).toBe("POST");
    expect(request.headers).toEqual([["Content-Type", "application/x-www-form-urlencoded;charset=UTF-8"]]);
    const system = JSON.stringify(systemInfo());
    expect(request.body).toContain("product=Lumora+Melodrift&event=installer&content=installer+fail%0A%5B2024-3-5+9%3A7%3A4%3A0%5D%5Berror%5D+install+fail+boom&file=");
    expect([...new URLSearchParams(request.body!)]).toEqual([
      ["userID", MACHINE],
      ["product", "Lumora Melodrift"],
      ["event", "installer"],
      ["content", `installer fail\n${logs[2]}`],
      ["file", `${logs.join("\n")}\n${system}`],
      ["version", "0.1.12"],
      ["os", "mac"],
      ["os_version", "14.5"],
      ["attachment", "[]"],
    ]);

    await telemetry.sendInstallerFailLog();
    expect(page.network.requests).toHaveLength(1);
    expect(console.log).toHaveBeenCalledWith("[SEND_INSTALLER_FAIL_LOG]", logs.join("\n"));
  });

  it("takes the log's last line after its waits and sends an empty os_version for null", async () => {
    page.network.route(config.feedback_server, reply(200));
    source.loadSystemInfo = async () => {
      logs.push("late line");
      return systemInfo({ os_version: null });
    };
    await telemetry.sendInstallerFailLog();
    const form = new URLSearchParams(page.network.requestsTo(FAIL_LOG)[0].body!);
    expect(form.get("content")).toBe("installer fail\nlate line");
    expect(form.get("os_version")).toBe("");
  });
});

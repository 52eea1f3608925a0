// The installer page with a scripted host in place of the real one, for the screen tests in a
// browser. The test sets window.__scenario before the page loads and drives the host through
// window.__fake; the runner also runs the real host's start-up script first (the platform values).

// Linked from the head as in the real page, so that the prerendered screen is styled from the start.
import "../../assets/styles";
import { Channel } from "../../bridge/channel";
import { FakeHost } from "../../bridge/fake";
import { Facility, CLOSE_REQUESTED_EVENT } from "../../bridge/facilities";
import { setHost } from "../../bridge/host";
import { settings } from "../../config";
import { FakeNetwork, reply } from "../support/fake-network";

export interface Scenario {
  /** Free bytes on the disk that holds /Applications. */
  freeSpace?: number;
  /** "instant" finishes at once with one progress message; "manual" waits for the test. */
  download?: "instant" | "manual";
  /** Failure text of the next downloads; empty for success. */
  downloadFailure?: string;
  infoUnreachable?: boolean;
  verifyFails?: boolean;
  installFailure?: string;
  openFailure?: string;
  /** How long get_system_info takes. */
  systemInfoDelayMs?: number;
  /** How long the analytics and feedback servers take to answer. */
  serverDelayMs?: number;
}

interface PendingDownload {
  channel: Channel<unknown>;
  resolve: (value: null) => void;
  reject: (error: string) => void;
}

declare global {
  interface Window {
    __scenario?: Scenario;
    __fake: ReturnType<typeof createFake>;
  }
}

/** Records one host action; the facility answers null. */
function note(list: string[], item: string): null {
  list.push(item);
  return null;
}

const delay = (ms = 0) => new Promise((resolve) => setTimeout(resolve, ms));

const INFO = "version: 1.4.2\npath: Lumora-Melodrift-1.4.2.zip\nsha512: c2hhNTEy\nreleaseDate: '2026-01-01T00:00:00.000Z'\n";

function createFake(scenario: Scenario) {
  const host = new FakeHost();
  const network = new FakeNetwork(host);
  const events: { event: string; extras: Record<string, unknown> }[] = [];
  const windowActions: string[] = [];
  const openedUrls: string[] = [];
  /** What the servers answered and what the window did, in the order it happened. */
  const timeline: string[] = [];
  let pending: PendingDownload | undefined;

  host
    .on(Facility.pathAppCacheDir, () => "/Users/user/Library/Caches/app.lumora.melodrift.installer")
    .on(Facility.pathJoin, ({ parts }) => (parts as string[]).join("/").replace(/\/+/g, "/"))
    .on(Facility.appVersion, () => "0.1.12")
    .on(Facility.windowListenClose, () => null)
    .on(Facility.windowRequestClose, () => {
      windowActions.push("request_close");
      setTimeout(() => host.emit(CLOSE_REQUESTED_EVENT), 0);
      return null;
    })
    .on(Facility.windowDestroy, () => {
      timeline.push("destroy");
      return note(windowActions, "destroy");
    })
    .on(Facility.windowHide, () => note(windowActions, "hide"))
    .on(Facility.windowShow, () => note(windowActions, "show"))
    .on(Facility.windowSetFocus, () => note(windowActions, "set_focus"))
    .on(Facility.windowStartDragging, () => note(windowActions, "start_dragging"))
    .on(Facility.openerOpenUrl, ({ url }) => note(openedUrls, url as string))
    .on("get_system_proxy", () => null)
    .on("machine_uid", () => "5f2d9c1e-7a43-4c1b-9e0d-2b6a8f3c4d51")
    .on("get_system_info", async () => {
      await delay(scenario.systemInfoDelayMs);
      timeline.push("system info");
      return {
        hostname: "studio",
        os_version: "14.5",
        name: "MacBookPro18,3",
        disks: [{ mount_point: "/", available_space: scenario.freeSpace ?? 64 * 1024 ** 3 }],
      };
    })
    .on("fs_mkdir", () => null)
    .on("fs_remove", () => null)
    .on("download", ({ url, onProgress }) => {
      const channel = onProgress as Channel<unknown>;
      if (scenario.downloadFailure) throw scenario.downloadFailure.replace("{url}", String(url));
      if (scenario.download === "manual") {
        return new Promise((resolve, reject) => (pending = { channel, resolve, reject }));
      }
      channel.deliver({ progress: 4096, progressTotal: 4096, total: 4096, transferSpeed: 4096 });
      return null;
    })
    .on("verify_file", () => !scenario.verifyFails)
    .on("install_mac", () => {
      if (scenario.installFailure) throw scenario.installFailure;
      return "/Applications/Lumora Melodrift.app";
    })
    .on("mac_open_app", () => {
      if (scenario.openFailure) throw scenario.openFailure;
      return null;
    });

  network
    .route(settings.time_server, reply(200, "", [["Date", new Date().toUTCString()]]))
    .route(settings.update_server, (request) => {
      if (scenario.infoUnreachable) throw `error sending request for url (${request.url})`;
      return reply(200, INFO);
    })
    .route(settings.analytics_primary_server, async (request) => {
      const record = JSON.parse(request.body ?? "{}") as Record<string, unknown>;
      const { event, name, os, osVersion, version, installerVersion, userID, language, device, eventTime, ...rest } = record;
      const extras = Object.fromEntries(Object.entries(rest).filter(([key]) => !key.startsWith("_")));
      events.push({ event: String(event), extras: { language, ...extras } });
      await delay(scenario.serverDelayMs);
      timeline.push(`answered ${String(event)}`);
      return reply(201, JSON.stringify({ objectId: "x1", createdAt: new Date().toISOString() }));
    })
    .route(settings.feedback_server, async (request) => {
      await delay(scenario.serverDelayMs);
      timeline.push(`answered ${new URL(request.url).pathname}`);
      return reply(200, "{}");
    });

  return {
    host,
    scenario,
    events,
    eventNames: () => events.map((e) => e.event),
    windowActions,
    openedUrls,
    timeline,
    calls: (name: string) => JSON.parse(JSON.stringify(host.callsOf(name))) as Record<string, unknown>[],
    /** Sends one progress message on the download that is under way. */
    progress: (message: Record<string, number>) => pending?.channel.deliver(message),
    finishDownload: () => pending?.resolve(null),
    failDownload: (text: string) => pending?.reject(text),
    hasPendingDownload: () => pending !== undefined,
    /** What the window's own close control does. */
    requestClose: () => host.emit(CLOSE_REQUESTED_EVENT),
  };
}

window.__fake = createFake(window.__scenario ?? {});
setHost(window.__fake.host);
// The app evaluates after the bridge is in place, as inside the real host.
await import("../../main");

// @vitest-environment jsdom
// Install and a close request, in both orders, through the page as drawn: the disk check's answer and
// the close request are released by the test, so each order is the one meant and no other.
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeAll, beforeEach, expect, it, vi } from "vitest";
import { CLOSE_REQUESTED_EVENT, Facility } from "../../bridge/facilities";
import { config } from "../../config";
import { InstallerEngine, type SystemInfo } from "../../engine";
import { createI18n } from "../../locales/i18n";
import type { Telemetry } from "../../telemetry";
import { fakePage, systemInfo, type FakePage } from "../../tests/support/fake-page";
import { reply } from "../../tests/support/fake-network";
import { pageTree } from "../shell/page-tree";
import { createInstallState, followEngine, useInstallState } from "../state/install-state";
import { createInstallerFlow, guardWindowClose, useInstallerFlow } from "../state/installer-flow";
import { createQuitState, useQuitState } from "../state/quit-state";
import { createTestModeState } from "../state/test-mode-state";

const INFO = "version: 1.4.2\npath: Lumora-Melodrift-1.4.2.zip\nsha512: c2hhNTEy\n";

let page: FakePage;
let root: Root | undefined;
let events: string[];
/** Disk checks asked for and not yet answered. */
let checks: ((record: SystemInfo) => void)[];

/** Waits for `check` to hold; the page's modules load and render slowly on a busy machine. */
const until = (check: () => void) => vi.waitFor(check, { timeout: 10_000 });
const SLOW = 30_000;

// The states as load time makes them, in its order.
createTestModeState();
createInstallState();
createQuitState();
createInstallerFlow();
const initial = { flow: useInstallerFlow.getState(), quit: useQuitState.getState(), install: useInstallState.getState() };

beforeAll(async () => {
  // The parts the page loads after its first frame, loaded once beforehand.
  await Promise.all([import("../layout/QuitDialog"), import("../layout/TestPanel"), import("./ProgressScreen"), import("./DiskSpaceDialog")]);
});

beforeEach(async () => {
  vi.spyOn(console, "info").mockImplementation(() => {});
  // The language selector's list measures itself; jsdom has no layout to observe.
  vi.stubGlobal(
    "ResizeObserver",
    class {
      observe() {}
      unobserve() {}
      disconnect() {}
    },
  );
  // The carousel redraws its pictures when the screen's resolution changes; jsdom has no screen.
  vi.stubGlobal("matchMedia", () => ({ addListener() {}, removeListener() {} }));
  events = [];
  checks = [];
  page = fakePage();
  page.host
    .on("get_system_info", () => new Promise<SystemInfo>((resolve) => checks.push(resolve)))
    .on(Facility.windowListenClose, () => null)
    .on(Facility.windowDestroy, () => null)
    .on("fs_mkdir", () => null)
    // The download runs until the test ends.
    .on("download", () => new Promise(() => {}));
  page.network.route(config.update_servers[0], reply(200, INFO));

  const engine = new InstallerEngine(() => {});
  const telemetry = {
    sendParse: async (name: string) => void events.push(name),
    whenSent: async () => {},
    sendInstallerFailLog: async () => {},
    loadUserId: async () => "0000-0000-0000-0000",
  } as unknown as Telemetry;
  followEngine(engine);
  const closeRequests = guardWindowClose(telemetry);
  const container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  root.render(pageTree(createI18n("en"), { engine, telemetry, closeRequests }));
  await until(() => expect(button("Install")).toBeDefined());
});

afterEach(() => {
  root?.unmount();
  root = undefined;
  document.body.replaceChildren();
  useInstallerFlow.setState(initial.flow, true);
  useQuitState.setState(initial.quit, true);
  useInstallState.setState(initial.install, true);
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

const button = (label: string) => [...document.querySelectorAll("button")].find((b) => b.textContent === label);
const quitDialogShown = () => document.querySelector('[role="dialog"]')?.textContent?.includes("Exit Installation") ?? false;
const progressScreenShown = () => document.querySelector(".progress") !== null;
const downloads = () => page.host.callsOf("download").length;
const requestClose = () => page.host.emit(CLOSE_REQUESTED_EVENT);
/** Lets every promise chain that waits on nothing but promises run, and nothing else (no timer, no frame). */
const settlePromises = async () => {
  for (let i = 0; i < 50; i++) await Promise.resolve();
};
const pressInstall = async () => {
  button("Install")!.click();
  await until(() => expect(checks).toHaveLength(1));
};
const answerCheck = () => checks.shift()!(systemInfo({ disks: [{ mount_point: "/", available_space: 64 * 1024 ** 3 }] }));
const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

it("Install's check answers first, then a close comes: the close is refused as during the installation", async () => {
  await pressInstall();
  answerCheck();
  await settlePromises();
  // The progress screen has not been drawn yet and the engine has not started: the close comes in between.
  expect(progressScreenShown()).toBe(false);
  expect(useInstallState.getState().step).toBe("none");
  requestClose();

  await until(() => expect(downloads()).toBe(1));
  await pause(50);
  expect(quitDialogShown()).toBe(false);
  expect(useQuitState.getState().openQuitDialog).toBe(false);
  expect(events.filter((e) => e === "InstallingClickQuit")).toHaveLength(1);
  expect(progressScreenShown()).toBe(true);
  expect(page.host.callsOf(Facility.windowDestroy)).toHaveLength(0);
}, SLOW);

it("a close comes first, then Install's check answers: the quit dialog opens and Install waits for its answer", async () => {
  await pressInstall();
  requestClose();
  await until(() => expect(quitDialogShown()).toBe(true));
  answerCheck();
  await settlePromises();
  await pause(100);
  expect(progressScreenShown()).toBe(false);
  expect(downloads()).toBe(0);
  expect(events).not.toContain("StartInstall");
  expect(events).not.toContain("InstallingClickQuit");

  // A further close while the dialog is open still only asks.
  requestClose();
  expect(useQuitState.getState().openQuitDialog).toBe(true);
  expect(events).not.toContain("InstallingClickQuit");

  button("Continue")!.click();
  await until(() => expect(downloads()).toBe(1));
  expect(events).toContain("StartInstall");
  expect(progressScreenShown()).toBe(true);
  requestClose();
  expect(events.filter((e) => e === "InstallingClickQuit")).toHaveLength(1);
  expect(page.host.callsOf(Facility.windowDestroy)).toHaveLength(0);
}, SLOW);

it("a close comes first, then Install's check finds too little space: the space warning waits for the quit dialog's answer", async () => {
  const spaceWarningShown = () =>
    [...document.querySelectorAll('[role="alertdialog"]')].some((dialog) => dialog.textContent?.includes("available space"));
  await pressInstall();
  requestClose();
  await until(() => expect(quitDialogShown()).toBe(true));
  checks.shift()!(systemInfo({ disks: [{ mount_point: "/", available_space: 1024 }] }));
  await settlePromises();
  await pause(100);
  expect(spaceWarningShown()).toBe(false);
  expect(document.querySelectorAll('[role="dialog"], [role="alertdialog"]')).toHaveLength(1);

  button("Continue")!.click();
  await until(() => expect(spaceWarningShown()).toBe(true));
  expect(quitDialogShown()).toBe(false);
  expect(downloads()).toBe(0);
}, SLOW);

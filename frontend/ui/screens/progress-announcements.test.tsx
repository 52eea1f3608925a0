// @vitest-environment jsdom
// What the live region says during an installation: each step once, the download at each tenth
// however many progress messages arrive, and the failure.
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { I18nextProvider } from "react-i18next";
import { afterEach, expect, it, vi } from "vitest";
import type { DownloadProgress, InstallerEngine } from "../../engine";
import { createI18n } from "../../locales/i18n";
import type { Telemetry } from "../../telemetry";
import { LiveRegion } from "../shell/announcer";
import { ServicesProvider, type Services } from "../shell/services";
import { createInstallState, useInstallState } from "../state/install-state";
import { createInstallerFlow } from "../state/installer-flow";
import { createQuitState } from "../state/quit-state";
import { ProgressScreen } from "./ProgressScreen";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
createInstallState();
createQuitState();
createInstallerFlow();

const nextFrame = () => act(() => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));

let root: Root | undefined;
afterEach(() => {
  act(() => root?.unmount());
  root = undefined;
  vi.unstubAllGlobals();
});

it("says each step, the download at each tenth (not per message) and the failure", async () => {
  vi.stubGlobal("matchMedia", () => ({ matches: false, addListener() {}, removeListener() {} }));
  vi.spyOn(console, "error").mockImplementation(() => {});
  let report: (progress: DownloadProgress) => void = () => {};
  let fail: (error: Error) => void = () => {};
  const engine = {
    step: "none",
    installer: ({ downloadProgress }: { downloadProgress: (progress: DownloadProgress) => void }) =>
      new Promise((_, reject) => {
        report = downloadProgress;
        fail = reject;
      }),
  } as unknown as InstallerEngine;
  const telemetry = { sendParse: async () => {}, sendInstallerFailLog: async () => {} } as unknown as Telemetry;
  const services = { engine, telemetry } as unknown as Services;
  const container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  act(() =>
    root!.render(
      <I18nextProvider i18n={createI18n("en")}>
        <ServicesProvider services={services}>
          <LiveRegion />
          <ProgressScreen />
        </ServicesProvider>
      </I18nextProvider>,
    ),
  );
  const said: string[] = [];
  const region = container.querySelector('[role="status"]')!;
  new MutationObserver(() => said.push(region.textContent ?? "")).observe(region, { childList: true, subtree: true });

  act(() => useInstallState.setState({ step: "info" }));
  await nextFrame();
  act(() => useInstallState.setState({ step: "download" }));
  await nextFrame();
  const total = 1_000_000;
  for (let message = 1; message <= 2000; message++) {
    report({ progress: 500, progressTotal: message * 500, total, transferSpeed: 1000 });
    if (message % 40 === 0) await nextFrame();
  }
  await nextFrame();
  await act(async () => fail(new Error("gone")));
  await nextFrame();

  expect(said.filter(Boolean)).toEqual([
    "Retrieving installation info...",
    "Downloading...",
    ...[10, 20, 30, 40, 50, 60, 70, 80, 90, 100].map((percent) => `Downloading... ${percent}%`),
    "Installation Failed",
  ]);
  expect(document.activeElement?.tagName).not.toBe("BODY");
});

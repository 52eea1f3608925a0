// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { I18nextProvider } from "react-i18next";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { FakeHost } from "../../bridge/fake";
import { CLOSE_REQUESTED_EVENT, Facility } from "../../bridge/facilities";
import { setHost } from "../../bridge/host";
import { CloseRequests } from "../../bridge/window";
import { createI18n } from "../../locales/i18n";
import { InstallerEngine } from "../../engine";
import { localeSettings } from "../../locales/locale-settings";
import { Telemetry } from "../../telemetry";
import { ServicesProvider } from "../shell/services";
import { createQuitState } from "../state/quit-state";
import { FinishedScreen } from "./FinishedScreen";

createQuitState();

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 10)));

let root: Root | undefined;
const rejections: unknown[] = [];
const onRejection = (reason: unknown) => rejections.push(reason);

beforeEach(() => {
  rejections.length = 0;
  process.on("unhandledRejection", onRejection);
});

afterEach(() => {
  act(() => root?.unmount());
  root = undefined;
  setHost(undefined);
  process.off("unhandledRejection", onRejection);
  vi.restoreAllMocks();
});

async function showFinishedScreen(host: FakeHost) {
  setHost(host);
  const container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  const engine = new InstallerEngine(() => {});
  await act(async () => {
    root!.render(
      <I18nextProvider i18n={createI18n("en")}>
        <ServicesProvider services={{ engine, telemetry: new Telemetry(engine), closeRequests: new CloseRequests() }}>
          <FinishedScreen />
        </ServicesProvider>
      </I18nextProvider>,
    );
  });
  await settle();
}

const baseHost = () =>
  new FakeHost()
    .on(Facility.openerOpenUrl, () => null)
    .on(Facility.windowDestroy, () => null);

it.each([
  {
    name: "a close request opens the thank-you page, then lets the window close",
    listenClose: () => null,
    opened: [localeSettings.en.link_installed],
    destroyed: 1,
    warnings: 0,
  },
  {
    // Without a close handler there is nothing to run; the failure is logged, not left unhandled.
    name: "a host that cannot deliver close requests leaves a warning and no unhandled rejection",
    listenClose: () => {
      throw "window not found";
    },
    opened: [],
    destroyed: 0,
    warnings: 1,
  },
])("$name", async ({ listenClose, opened, destroyed, warnings }) => {
  const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
  const host = baseHost().on(Facility.windowListenClose, listenClose);
  await showFinishedScreen(host);
  host.emit(CLOSE_REQUESTED_EVENT);
  await settle();
  expect(host.callsOf(Facility.openerOpenUrl).map((args) => args.url)).toEqual(opened);
  expect(host.callsOf(Facility.windowDestroy)).toHaveLength(destroyed);
  expect(warn.mock.calls.filter(([text]) => text === "close handler")).toHaveLength(warnings);
  expect(rejections).toEqual([]);
});

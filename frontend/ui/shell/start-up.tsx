import { flushSync } from "react-dom";
import { createRoot, hydrateRoot } from "react-dom/client";
import { captureConsole, testSystemProxy, type EventSender } from "../../engine";
import { localStore } from "../../engine/web-env";
import { createI18n } from "../../locales/i18n";
import { BACKGROUND_URL } from "../layout/Background";
import { chooseLanguage, declarePageLanguage, LANGUAGE_KEY } from "./language";
import { services } from "./load";
import { enableWindowDragAreas, suppressContextMenuAndDrag } from "./page-guards";
import { pageTree } from "./page-tree";
import { announceTakenOver } from "./taken-over";

/** Marker of the first start on this machine; the key name is the one earlier releases used. */
const FIRST_OPEN_KEY = "first_open_uninstaller";

declare global {
  interface Window {
    sendParse: EventSender;
  }
}

function afterEngineStart(): void {
  void services.telemetry.sendParse("OpenInstallationPackage");
  const store = localStore();
  if (store?.getItem(FIRST_OPEN_KEY) !== "yes") {
    store?.setItem(FIRST_OPEN_KEY, "yes");
    void services.telemetry.sendParse("FirstOpenInstallationPackage");
  }
}

/** Settles once the main area's picture is decoded, so the first frame shows the whole window. */
function backgroundDecoded(): Promise<void> {
  const picture = new Image();
  picture.src = BACKGROUND_URL;
  return picture.decode().catch((error: unknown) => console.warn("background picture", error));
}

/** Runs once per page load, without waiting for any of the work it starts. */
export function startUp(container: HTMLElement): void {
  const { engine, telemetry } = services;
  // The page's public way to report an event; its own parts are handed telemetry instead.
  window.sendParse = (name, extras, mayFetchInfo) => telemetry.sendParse(name, extras, mayFetchInfo);

  void engine.init().then(afterEngineStart, afterEngineStart);

  const i18n = createI18n(chooseLanguage(localStore()?.getItem(LANGUAGE_KEY) ?? null, navigator.language));
  declarePageLanguage(i18n.language);
  i18n.on("languageChanged", (code: string) => {
    localStore()?.setItem(LANGUAGE_KEY, code);
    declarePageLanguage(code);
  });
  telemetry.setLanguageProvider(() => i18n.language);

  suppressContextMenuAndDrag();
  enableWindowDragAreas();
  captureConsole();
  void testSystemProxy();

  const tree = pageTree(i18n, services);
  if (container.hasChildNodes()) {
    // The welcome screen, prerendered in this language, is already drawn: take it over as it is.
    hydrateRoot(container, tree, { onRecoverableError: (error) => console.error("page take-over", error) });
    announceTakenOver(container);
    return;
  }
  void backgroundDecoded().then(() => {
    // Rendered at once rather than in a later task, so that no empty frame is drawn first and the
    // first frame is the welcome screen.
    const root = createRoot(container);
    flushSync(() => root.render(tree));
  });
}

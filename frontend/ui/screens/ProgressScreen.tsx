import { useEffect, useEffectEvent, useState } from "react";
import { useTranslation } from "react-i18next";
import type { i18n } from "i18next";
import { failureText, InstallError, isWorkingStep, type InstallStep } from "../../engine";
import { MessageDialog } from "../dialog/MessageDialog";
import { WarningIcon } from "../dialog/WarningIcon";
import { languageTags } from "../../locales/languages";
import { announce } from "../shell/announcer";
import { DRAG_AREA } from "../shell/page-guards";
import { SCREEN_FOCUS, useFocusOnEntry } from "../shell/screen-focus";
import { useServices } from "../shell/services";
import { DownloadDisplay, useShownDownload } from "../state/download-display";
import { useInstallState } from "../state/install-state";
import { useInstallerFlow } from "../state/installer-flow";
import { useQuitState } from "../state/quit-state";
import { Carousel } from "./Carousel";
import { ProgressArea } from "./ProgressArea";

export interface ErrorText {
  key: string;
  context?: string;
}

/**
 * The error dialog's text: out of space; else the failed step's own text, for each working step that
 * the texts give one ("clean" has none); else the unknown-error text.
 */
export function errorTextOf(error: InstallError, texts: Pick<i18n, "exists">): ErrorText {
  if (error.getSystemError() === "space") return { key: "hint_error_sapce" };
  const own = { key: "hint_error_step", context: error.step };
  if (isWorkingStep(error.step) && texts.exists(own.key, { context: own.context })) return own;
  return { key: "hint_error_step_unkonw" };
}

/** Tenths of a download told to assistive technology: often enough to follow, rare enough not to chatter. */
const ANNOUNCED_PARTS = 10;

function LiveProgressArea({ step, download }: { step: InstallStep; download: DownloadDisplay }) {
  const { t, i18n } = useTranslation();
  const shown = useShownDownload(download);
  // Drawn at most once per frame; said only when the download passes the next tenth.
  const part = step === "download" && shown.percent !== undefined ? Math.floor((shown.percent * ANNOUNCED_PARTS) / 100) : 0;
  useEffect(() => {
    if (part === 0) return;
    const percent = new Intl.NumberFormat(languageTags[i18n.language], { style: "percent" }).format(part / ANNOUNCED_PARTS);
    announce(`${t("hint_installer_step", { context: "download" })} ${percent}`);
  }, [part, t, i18n]);
  return <ProgressArea step={step} download={shown} />;
}

export function ProgressScreen() {
  const { t, i18n } = useTranslation();
  const { engine, telemetry } = useServices();
  const step = useInstallState((state) => state.step);
  const quit = useQuitState((state) => state.quit);
  const installSucceeded = useInstallerFlow((state) => state.installSucceeded);
  const [errorText, setErrorText] = useState<ErrorText>();
  // Every progress message is handed over; the progress area draws again only when what it shows
  // changes, at most once per frame.
  const [download] = useState(() => new DownloadDisplay());
  useEffect(() => download.dispose, [download]);
  useFocusOnEntry();
  useEffect(() => {
    if (isWorkingStep(step)) announce(t("hint_installer_step", { context: step }));
  }, [step, t]);

  const run = async () => {
    setErrorText(undefined);
    download.set(undefined);
    const { installerPath } = useInstallState.getState();
    void telemetry.sendParse("StartInstall", { eventInfo: installerPath, eventInfo1: "no" });
    const startedAt = performance.now();
    try {
      await engine.installer({ installerLang: i18n.language, downloadProgress: download.set });
      void telemetry.sendParse("InstallSuccess", { eventInfo: String((performance.now() - startedAt) / 1000) });
      installSucceeded();
    } catch (failure) {
      const error = failure instanceof InstallError ? failure : new InstallError(failureText(failure), engine.step);
      setErrorText(errorTextOf(error, i18n));
      announce(i18n.t("install_faild"));
      console.error("installer fail", error.toString());
      void telemetry.sendParse("InstallFail", { error: error.message, setp: error.step });
      void telemetry.sendInstallerFailLog();
    }
  };

  // Entering the screen starts the install run; the effect depends on nothing, so it runs once per
  // entry whatever the screen redraws (Retry starts further runs itself).
  const start = useEffectEvent(() => void run());
  useEffect(() => start(), []);

  return (
    <section className="screen progress" {...{ [DRAG_AREA]: "" }}>
      <h1 className="visually-hidden" tabIndex={-1} {...SCREEN_FOCUS}>
        {t("app_name_nodomain")}
      </h1>
      <Carousel />
      <LiveProgressArea step={step} download={download} />
      <MessageDialog
        open={errorText !== undefined}
        title={t("install_faild")}
        message={errorText ? t(errorText.key, { context: errorText.context }) : ""}
        icon={<WarningIcon />}
        alert
        middleButton={{ label: t("retry"), look: "solid", action: () => void run() }}
        rightButton={{ label: t("quit"), look: "outline", action: quit }}
      />
    </section>
  );
}

import { useCallback, useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { failureText, InstallError, type DownloadProgress } from "../../engine";
import { MessageDialog } from "../dialog/MessageDialog";
import { WarningIcon } from "../dialog/WarningIcon";
import { DRAG_AREA } from "../shell/page-guards";
import { useServices } from "../shell/services";
import { useInstallState } from "../state/install-state";
import { useQuitState } from "../state/quit-state";
import { Carousel } from "./Carousel";
import { ProgressArea } from "./ProgressArea";

const STEPS_WITH_OWN_ERROR_TEXT = ["info", "download", "verify_file", "install"];

interface ErrorText {
  key: string;
  context?: string;
}

function errorTextOf(error: InstallError): ErrorText {
  if (error.getSystemError() === "space") return { key: "hint_error_sapce" };
  if (STEPS_WITH_OWN_ERROR_TEXT.includes(error.step)) return { key: "hint_error_step", context: error.step };
  return { key: "hint_error_step_unkonw" };
}

export function ProgressScreen({ onInstalled }: { onInstalled: () => void }) {
  const { t, i18n } = useTranslation();
  const { engine, telemetry } = useServices();
  const step = useInstallState((state) => state.step);
  const installerPath = useInstallState((state) => state.installerPath);
  const quit = useQuitState((state) => state.quit);
  const [errorText, setErrorText] = useState<ErrorText>();
  const [progress, setProgress] = useState<DownloadProgress>();
  const started = useRef(false);

  const run = useCallback(async () => {
    setErrorText(undefined);
    setProgress(undefined);
    void telemetry.sendParse("StartInstall", { eventInfo: installerPath, eventInfo1: "no" });
    const startedAt = performance.now();
    try {
      await engine.installer({ installerLang: i18n.language, downloadProgress: setProgress });
      void telemetry.sendParse("InstallSuccess", { eventInfo: String((performance.now() - startedAt) / 1000) });
      onInstalled();
    } catch (failure) {
      const error = failure instanceof InstallError ? failure : new InstallError(failureText(failure), engine.step);
      setErrorText(errorTextOf(error));
      console.error("installer fail", error.toString());
      void telemetry.sendParse("InstallFail", { error: error.message, setp: error.step });
      void telemetry.sendInstallerFailLog();
    }
  }, [engine, telemetry, i18n, installerPath, onInstalled]);

  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void run();
  }, [run]);

  return (
    <section className="screen progress" {...{ [DRAG_AREA]: "" }}>
      <Carousel />
      <ProgressArea step={step} progress={progress} />
      <MessageDialog
        open={errorText !== undefined}
        title={t("install_faild")}
        message={errorText ? t(errorText.key, { context: errorText.context }) : ""}
        icon={<WarningIcon />}
        middleButton={{ label: t("retry"), look: "solid", action: () => void run() }}
        rightButton={{ label: t("quit"), look: "outline", action: quit }}
      />
    </section>
  );
}

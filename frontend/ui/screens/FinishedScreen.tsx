import { Button } from "@radix-ui/themes";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import finished from "../../assets/finished.svg";
import { hasHost } from "../../bridge";
import { openUrl } from "../../bridge/opener";
import { appWindow } from "../../bridge/window";
import { failureText } from "../../engine";
import { MessageDialog } from "../dialog/MessageDialog";
import { WarningIcon } from "../dialog/WarningIcon";
import { DRAG_AREA } from "../shell/page-guards";
import { announce } from "../shell/announcer";
import { SCREEN_FOCUS, useFocusOnEntry } from "../shell/screen-focus";
import { useServices } from "../shell/services";
import { useQuitState } from "../state/quit-state";

const OPEN_APP_DELAY_MS = 1000;

const delay = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export function FinishedScreen() {
  const { t, i18n } = useTranslation();
  const { engine, telemetry, closeRequests } = useServices();
  const quit = useQuitState((state) => state.quit);
  const [starting, setStarting] = useState(false);
  const [openFailed, setOpenFailed] = useState(false);
  useFocusOnEntry();
  useEffect(() => announce(`${i18n.t("install_complete")} ${i18n.t("hint_install_finished")}`), [i18n]);

  // However the window closes from here, the thank-you page opens first.
  useEffect(() => {
    if (!hasHost()) return;
    let unregister: (() => void) | undefined;
    let left = false;
    void closeRequests
      .onCloseRequested(async () => {
        await openUrl(i18n.t("link_installed")).catch((error) => console.warn("open url", error));
      })
      .then((off) => {
        if (left) off();
        else unregister = off;
      })
      .catch((error) => console.warn("close handler", error));
    return () => {
      left = true;
      unregister?.();
    };
  }, [i18n, closeRequests]);

  const startNow = async () => {
    setStarting(true);
    await delay(OPEN_APP_DELAY_MS);
    void telemetry.sendParse("OpenApp");
    await appWindow.hide().catch((error) => console.warn("window hide", error));
    try {
      await engine.open();
    } catch (failure) {
      // Launching failed with the window hidden: bring it back and say so, rather than linger unseen.
      console.error("open app", failureText(failure));
      await appWindow.show().catch((error) => console.warn("window show", error));
      await appWindow.setFocus().catch((error) => console.warn("window focus", error));
      setOpenFailed(true);
      return;
    }
    quit();
  };

  return (
    <section className="screen finished" {...{ [DRAG_AREA]: "" }}>
      <img src={finished} width={175} height={120} alt="" draggable={false} />
      <h1 className="finished-title">{t("install_complete")}</h1>
      <p className="finished-hint">{t("hint_install_finished")}</p>
      <Button size="3" className="wide-button finished-start" disabled={starting} onClick={() => void startNow()} {...SCREEN_FOCUS}>
        {t("start_now")}
      </Button>
      <MessageDialog
        open={openFailed}
        title={t("open_app_failed")}
        message={t("hint_open_app_failed")}
        icon={<WarningIcon />}
        alert
        rightButton={{ label: t("quit"), look: "solid", action: quit }}
      />
    </section>
  );
}

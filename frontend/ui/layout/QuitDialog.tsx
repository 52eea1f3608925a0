import { useTranslation } from "react-i18next";
import { MessageDialog } from "../dialog/MessageDialog";
import { WarningIcon } from "../dialog/WarningIcon";
import { useServices } from "../shell/services";
import { useQuitState } from "../state/quit-state";

export function QuitDialog() {
  const { t } = useTranslation();
  const { telemetry } = useServices();
  const open = useQuitState((state) => state.openQuitDialog);
  const setOpen = useQuitState((state) => state.setOpenQuitDialog);
  const quit = useQuitState((state) => state.quit);
  return (
    <MessageDialog
      open={open}
      title={t("quit_install")}
      message={t("hint_quit_install")}
      icon={<WarningIcon />}
      closeButton
      middleButton={{
        label: t("quit"),
        look: "outline",
        action: () => {
          void telemetry.sendParse("QuitDialogClickQuit");
          quit();
        },
      }}
      rightButton={{ label: t("continue"), look: "solid" }}
      onOpenChange={(next) => {
        setOpen(next);
        // Every way of closing comes here, Quit included; the event name is the established one.
        if (!next) void telemetry.sendParse("QuitDialogClickCnacel");
      }}
    />
  );
}

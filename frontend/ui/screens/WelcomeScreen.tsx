import { Button } from "@radix-ui/themes";
import { lazy, useState } from "react";
import { useTranslation } from "react-i18next";
import icon from "../../assets/icon.svg";
import { engine, MIN_FREE_SPACE } from "../../engine";
import { AfterFirstFrame } from "../shell/after-frame";
import { DRAG_AREA } from "../shell/page-guards";
import { useInstallState } from "../state/install-state";
import { useTestMode } from "../state/test-mode-state";
import { AgreementLine } from "./AgreementLine";
import { LanguageSelect } from "./LanguageSelect";

const DiskSpaceDialog = lazy(() => import("./DiskSpaceDialog").then(({ DiskSpaceDialog }) => ({ default: DiskSpaceDialog })));

export function WelcomeScreen({ onInstall }: { onInstall: () => void }) {
  const { t } = useTranslation();
  const installerPath = useInstallState((state) => state.installerPath);
  const triggerOnClick = useTestMode((state) => state.triggerOnClick);
  const [agreed, setAgreed] = useState(true);
  const [diskDialogOpen, setDiskDialogOpen] = useState(false);

  const install = async () => {
    if (await engine.assertDiskSize(installerPath, MIN_FREE_SPACE)) onInstall();
    else setDiskDialogOpen(true);
  };

  return (
    <section className="screen welcome" {...{ [DRAG_AREA]: "" }}>
      <img className="welcome-icon" src={icon} width={80} height={80} alt="" draggable={false} onClick={triggerOnClick} />
      <h1 className="welcome-name">{t("app_name_nodomain")}</h1>
      <Button size="3" className="wide-button welcome-install" disabled={!agreed} onClick={() => void install()}>
        {t("install")}
      </Button>
      <AgreementLine agreed={agreed} onAgreedChange={setAgreed} />
      <div className="welcome-bottom" {...{ [DRAG_AREA]: "" }}>
        <LanguageSelect />
      </div>
      <AfterFirstFrame>
        <DiskSpaceDialog open={diskDialogOpen} onOpenChange={setDiskDialogOpen} />
      </AfterFirstFrame>
    </section>
  );
}

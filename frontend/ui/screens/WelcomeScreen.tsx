import { Button } from "@radix-ui/themes";
import { lazy, useState } from "react";
import { useTranslation } from "react-i18next";
import icon from "../../assets/icon.svg?width=80&bitmaps";
import { MIN_FREE_SPACE } from "../../engine";
import { AfterFirstFrame } from "../shell/after-frame";
import { DRAG_AREA } from "../shell/page-guards";
import { SCREEN_FOCUS } from "../shell/screen-focus";
import { useServices } from "../shell/services";
import { useInstallState } from "../state/install-state";
import { useInstallerFlow } from "../state/installer-flow";
import { quitHolds, useQuitState } from "../state/quit-state";
import { useTestMode } from "../state/test-mode-state";
import { AgreementLine } from "./AgreementLine";
import { LanguageSelect } from "./LanguageSelect";

const DiskSpaceDialog = lazy(() => import("./DiskSpaceDialog").then(({ DiskSpaceDialog }) => ({ default: DiskSpaceDialog })));

export function WelcomeScreen() {
  const { t } = useTranslation();
  const { engine } = useServices();
  const installerPath = useInstallState((state) => state.installerPath);
  const triggerOnClick = useTestMode((state) => state.triggerOnClick);
  const acceptInstall = useInstallerFlow((state) => state.acceptInstall);
  const [agreed, setAgreed] = useState(true);
  const [diskDialogOpen, setDiskDialogOpen] = useState(false);
  // One dialog at a time: a space warning that comes while the quit dialog asks waits for its answer
  // (after Continue it shows; after Quit the window goes without it).
  const quitAsks = useQuitState(quitHolds);
  // The disk check asks the system, which can take seconds; one check at a time.
  const [checking, setChecking] = useState(false);

  const install = async () => {
    setChecking(true);
    const enoughSpace = await engine.assertDiskSize(installerPath, MIN_FREE_SPACE);
    setChecking(false);
    if (enoughSpace) acceptInstall();
    else setDiskDialogOpen(true);
  };

  return (
    <section className="screen welcome" {...{ [DRAG_AREA]: "" }}>
      <img className="welcome-icon" {...icon} alt="" draggable={false} onClick={triggerOnClick} />
      <h1 className="welcome-name">{t("app_name_nodomain")}</h1>
      <Button
        size="3"
        className="wide-button welcome-install"
        disabled={!agreed || checking}
        onClick={() => void install()}
        {...SCREEN_FOCUS}
      >
        {t("install")}
      </Button>
      <AgreementLine agreed={agreed} onAgreedChange={setAgreed} />
      <div className="welcome-bottom" {...{ [DRAG_AREA]: "" }}>
        <LanguageSelect />
      </div>
      <AfterFirstFrame>
        <DiskSpaceDialog open={diskDialogOpen && !quitAsks} onOpenChange={setDiskDialogOpen} />
      </AfterFirstFrame>
    </section>
  );
}

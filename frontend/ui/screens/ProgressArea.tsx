import { Progress } from "@radix-ui/themes";
import { useId } from "react";
import { useTranslation } from "react-i18next";
import lightning from "../../assets/lightning.svg";
import { isWorkingStep, type InstallStep } from "../../engine";
import type { ShownDownload } from "../state/download-display";

export function ProgressArea({ step, download }: { step: InstallStep; download: ShownDownload }) {
  const { t } = useTranslation();
  const stepLabel = useId();
  if (!isWorkingStep(step)) return <div className="progress-area" />;
  // The bar is determinate only while the download step shows a known total.
  const percent = step === "download" ? download.percent : undefined;
  return (
    <div className="progress-area">
      {/* A fresh bar per step, so the indeterminate fill starts over with each step. */}
      {/* Named by the step it shows; its value is the download's whole percent, when there is one. */}
      <Progress key={step} className="progress-bar" value={percent} duration="5s" size="3" aria-labelledby={stepLabel} />
      <div className="progress-row">
        <span id={stepLabel} className="progress-step">{t("hint_installer_step", { context: step })}</span>
        {step === "download" && (
          <span className="progress-speed">
            <img src={lightning} width={12} height={14} alt="" draggable={false} />
            {download.speed}/s
          </span>
        )}
      </div>
    </div>
  );
}

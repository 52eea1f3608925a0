import { Progress } from "@radix-ui/themes";
import { useTranslation } from "react-i18next";
import lightning from "../../assets/lightning.svg";
import type { DownloadProgress, InstallStep } from "../../engine";
import { formatSize } from "../format-size";

const WORKING_STEPS: readonly InstallStep[] = ["info", "download", "verify_file", "install", "clean"];

/** The bar's percentage, or undefined for an indeterminate bar (no message yet, no known total). */
function progressPercent(step: InstallStep, progress: DownloadProgress | undefined): number | undefined {
  if (step !== "download" || !progress) return undefined;
  const percent = Math.round((progress.progressTotal / progress.total) * 100);
  return Number.isFinite(percent) && percent >= 0 && percent <= 100 ? percent : undefined;
}

export function ProgressArea({ step, progress }: { step: InstallStep; progress: DownloadProgress | undefined }) {
  const { t } = useTranslation();
  if (!WORKING_STEPS.includes(step)) return <div className="progress-area" />;
  const percent = progressPercent(step, progress);
  return (
    <div className="progress-area">
      {/* A fresh bar per step, so the indeterminate fill starts over with each step. */}
      <Progress key={step} className="progress-bar" value={percent} duration="5s" size="3" />
      <div className="progress-row">
        <span className="progress-step">{t("hint_installer_step", { context: step })}</span>
        {step === "download" && (
          <span className="progress-speed">
            <img src={lightning} width={12} height={14} alt="" draggable={false} />
            {formatSize(progress?.transferSpeed ?? 0, 1)}/s
          </span>
        )}
      </div>
    </div>
  );
}

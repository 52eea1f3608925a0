import { Progress } from "@radix-ui/themes";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import lightning from "../../assets/lightning.svg";
import { isWorkingStep, type DownloadProgress, type InstallStep } from "../../engine";
import { formatSize } from "../format-size";

/** A download that has sent no progress for this long is standing still, whatever it last said. */
export const SPEED_STALE_MS = 2000;

/** The bar's percentage, or undefined for an indeterminate bar (no message yet, no known total). */
function progressPercent(step: InstallStep, progress: DownloadProgress | undefined): number | undefined {
  if (step !== "download" || !progress) return undefined;
  const percent = Math.round((progress.progressTotal / progress.total) * 100);
  return Number.isFinite(percent) && percent >= 0 && percent <= 100 ? percent : undefined;
}

/** True once `value` has stayed the same for `ms`. */
function useUnchangedFor(value: unknown, ms: number): boolean {
  const [unchanged, setUnchanged] = useState(false);
  useEffect(() => {
    setUnchanged(false);
    const timer = setTimeout(() => setUnchanged(true), ms);
    return () => clearTimeout(timer);
  }, [value, ms]);
  return unchanged;
}

export function ProgressArea({ step, progress }: { step: InstallStep; progress: DownloadProgress | undefined }) {
  const { t } = useTranslation();
  const stalled = useUnchangedFor(progress, SPEED_STALE_MS);
  if (!isWorkingStep(step)) return <div className="progress-area" />;
  const percent = progressPercent(step, progress);
  const speed = stalled ? 0 : (progress?.transferSpeed ?? 0);
  return (
    <div className="progress-area">
      {/* A fresh bar per step, so the indeterminate fill starts over with each step. */}
      <Progress key={step} className="progress-bar" value={percent} duration="5s" size="3" />
      <div className="progress-row">
        <span className="progress-step">{t("hint_installer_step", { context: step })}</span>
        {step === "download" && (
          <span className="progress-speed">
            <img src={lightning} width={12} height={14} alt="" draggable={false} />
            {formatSize(speed, 1)}/s
          </span>
        )}
      </div>
    </div>
  );
}

import { useTranslation } from "react-i18next";
import { MIN_FREE_SPACE } from "../../engine";
import { MessageDialog } from "../dialog/MessageDialog";
import { WarningIcon } from "../dialog/WarningIcon";
import { formatSize, unbroken } from "../format-size";

/** Shown by the welcome screen when the install location lacks the free space the product needs. */
export function DiskSpaceDialog({ open, onOpenChange }: { open: boolean; onOpenChange: (open: boolean) => void }) {
  const { t } = useTranslation();
  return (
    <MessageDialog
      open={open}
      title={t("install")}
      message={t("hint_error_sapce_mb", { size: unbroken(formatSize(MIN_FREE_SPACE, 0)) })}
      icon={<WarningIcon />}
      alert
      rightButton={{ label: t("ok"), look: "solid" }}
      onOpenChange={onOpenChange}
    />
  );
}

import { useTranslation } from "react-i18next";
import { appWindow } from "../../bridge/window";
import brand from "../../assets/brand.svg?width=16&bitmaps";
import { DRAG_AREA } from "../shell/page-guards";

/** Close dot at the left, the brand in the middle, an equal empty block at the right. */
export function Header() {
  const { t } = useTranslation();
  const requestClose = () => void appWindow.close().catch((error) => console.warn("window close", error));
  return (
    <header className="header" {...{ [DRAG_AREA]: "" }}>
      <button type="button" className="close-dot" aria-label={t("close")} onClick={requestClose}>
        <span className="close-dot-cross" aria-hidden="true">
          ×
        </span>
      </button>
      <div className="brand">
        <img {...brand} alt="" draggable={false} />
        <span className="brand-word">{t("app_domain")}</span>
      </div>
      <div className="header-balance" />
    </header>
  );
}

import { Checkbox } from "@radix-ui/themes";
import type { MouseEvent, ReactNode } from "react";
import { Trans, useTranslation } from "react-i18next";
import { openUrl } from "../../bridge/opener";
import { useServices } from "../shell/services";

function AgreementLink({ url, event, children }: { url: string; event: string; children?: ReactNode }) {
  const { telemetry } = useServices();
  const open = (click: MouseEvent) => {
    // The link sits inside the tick box's label: opening it must not toggle the box.
    click.preventDefault();
    click.stopPropagation();
    void openUrl(url).catch((error) => console.warn("open url", error));
    void telemetry.sendParse(event, { eventInfo: url });
  };
  return (
    <a className="link" href={url} onClick={open} draggable={false}>
      {children}
    </a>
  );
}

/** The tick box with the licence sentence, whose two links open the terms and the privacy policy. */
export function AgreementLine({ agreed, onAgreedChange }: { agreed: boolean; onAgreedChange: (agreed: boolean) => void }) {
  const { t } = useTranslation();
  return (
    <label className="agreement">
      <Checkbox size="1" checked={agreed} onCheckedChange={(checked) => onAgreedChange(checked === true)} />
      <span className="agreement-text">
        <Trans
          i18nKey="hint_user_license_policy"
          t={t}
          components={[
            <AgreementLink key="terms" url={t("link_terms")} event="ClickLicenseAgreement" />,
            <AgreementLink key="privacy" url={t("link_privacy")} event="ClickPrivacyPolicy" />,
          ]}
        />
      </span>
    </label>
  );
}

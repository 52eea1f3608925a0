import { Select } from "@radix-ui/themes";
import { useTranslation } from "react-i18next";
import globe from "../../assets/globe.svg?width=16&bitmaps";
import { config } from "../../config";
import { languageNames } from "../../locales/languages";
import { useAfterFirstFrame } from "../shell/after-frame";
import { useServices } from "../shell/services";

/** The language selector: the five selectable languages by their own names. */
export function LanguageSelect() {
  const { i18n } = useTranslation();
  const { telemetry } = useServices();
  const current = i18n.language;
  // The closed list is still built (out of sight) for the trigger's type-to-select; that costs the
  // welcome screen's first frame a second render pass, so it is built right after that frame.
  const listMounted = useAfterFirstFrame();
  const choose = (code: string) => {
    void i18n.changeLanguage(code);
    void telemetry.sendParse("SelectLanguage", { eventInfo: code });
  };
  return (
    <Select.Root value={current} onValueChange={choose} size="2">
      <Select.Trigger className="language-trigger" variant="surface" color="gray" aria-label="Language">
        <span className="language-value">
          <img {...globe} alt="" draggable={false} />
          {languageNames[current] ?? current}
        </span>
      </Select.Trigger>
      {listMounted && (
        <Select.Content className="language-list" position="popper" sideOffset={4} variant="soft" color="gray">
          {config.languages.map((code) => (
            <Select.Item key={code} value={code}>
              {languageNames[code]}
            </Select.Item>
          ))}
        </Select.Content>
      )}
    </Select.Root>
  );
}

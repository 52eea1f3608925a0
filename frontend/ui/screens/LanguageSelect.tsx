import { Select } from "@radix-ui/themes";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import globe from "../../assets/globe.svg?width=16&bitmaps";
import { config } from "../../config";
import { languageNames, languageTags } from "../../locales/languages";
import { useAfterFirstFrame } from "../shell/after-frame";
import { useServices } from "../shell/services";

/** Marks what the UI kit's open list must leave to assistive technology (its own attribute). */
const KEPT_READABLE = "data-radix-aria-hidden-exclude";

/**
 * The open list would hide the rest of the page from assistive technology, controls and heading
 * included (axe: aria-hidden-focus); the list takes the keyboard while it is open anyway, so the
 * screen stays readable beside it, as beside a native pop-up menu.
 */
function keepScreenReadable(main: HTMLElement | null, open: boolean): void {
  for (const child of main ? [...main.children] : []) {
    if (open) child.setAttribute(KEPT_READABLE, "");
    else child.removeAttribute(KEPT_READABLE);
  }
}

/** The language selector: the five selectable languages by their own names. */
export function LanguageSelect() {
  const { t, i18n } = useTranslation();
  const { telemetry } = useServices();
  const current = i18n.language;
  // The list is drawn inside the page's main landmark, beside the screen it belongs to.
  const [main, setMain] = useState<HTMLElement | null>(null);
  // The closed list is still built (out of sight) for the trigger's type-to-select; that costs the
  // welcome screen's first frame a second render pass, so it is built right after that frame.
  const listMounted = useAfterFirstFrame();
  const choose = (code: string) => {
    void i18n.changeLanguage(code);
    void telemetry.sendParse("SelectLanguage", { eventInfo: code });
  };
  return (
    <Select.Root value={current} onValueChange={choose} onOpenChange={(open) => keepScreenReadable(main, open)} size="2">
      <Select.Trigger
        ref={(trigger) => setMain(trigger?.closest("main") ?? null)}
        className="language-trigger"
        variant="surface"
        color="gray"
        aria-label={t("language")}
      >
        <span className="language-value">
          <img {...globe} alt="" draggable={false} />
          <span lang={languageTags[current]}>{languageNames[current] ?? current}</span>
        </span>
      </Select.Trigger>
      {listMounted && (
        <Select.Content
          className="language-list"
          position="popper"
          sideOffset={4}
          variant="soft"
          color="gray"
          container={main ?? undefined}
        >
          {config.languages.map((code) => (
            <Select.Item key={code} value={code} lang={languageTags[code]}>
              {languageNames[code]}
            </Select.Item>
          ))}
        </Select.Content>
      )}
    </Select.Root>
  );
}

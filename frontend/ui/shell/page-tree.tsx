import type { i18n } from "i18next";
import { I18nextProvider } from "react-i18next";
import { App } from "../layout/App";

/** What the page draws, in the given text machinery's language: the same in the prerendered page. */
export function pageTree(texts: i18n) {
  return (
    <I18nextProvider i18n={texts}>
      <App />
    </I18nextProvider>
  );
}

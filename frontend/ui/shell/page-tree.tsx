import type { i18n } from "i18next";
import { I18nextProvider } from "react-i18next";
import { App } from "../layout/App";
import { ServicesProvider, type Services } from "./services";

/** What the page draws, in the given text machinery's language: the same in the prerendered page. */
export function pageTree(texts: i18n, services: Services) {
  return (
    <I18nextProvider i18n={texts}>
      <ServicesProvider services={services}>
        <App />
      </ServicesProvider>
    </I18nextProvider>
  );
}

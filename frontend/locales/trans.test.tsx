import { renderToStaticMarkup } from "react-dom/server";
import { Trans } from "react-i18next";
import { expect, it } from "vitest";
import { createI18n } from "./i18n";

const agreement = (language: string) => {
  const { t } = createI18n(language);
  return renderToStaticMarkup(
    <Trans i18nKey="hint_user_license_policy" t={t} components={[<a href="#terms" />, <a href="#privacy" />]} />,
  );
};

it.each([
  ["en", 'I agree to the Lumora <a href="#terms">End User License Agreement</a> · <a href="#privacy">Privacy Policy</a>'],
  [
    "de",
    'Ich akzeptiere die <a href="#terms">Endbenutzer-Lizenzvereinbarung</a> · <a href="#privacy">Datenschutzerklärung</a> von Lumora',
  ],
  ["ja", 'Lumoraの<a href="#terms">エンドユーザー使用許諾契約</a> · <a href="#privacy">プライバシーポリシー</a>に同意します'],
])("the %s agreement line becomes text and two links", (language, markup) => {
  expect(agreement(language)).toBe(markup);
});

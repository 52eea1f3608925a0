// Built for Node at build time: the page's markup with the welcome screen, in each language.
import { renderToString } from "react-dom/server";
import { createI18n } from "../../locales/i18n";
import { resources } from "../../locales/resources";
import { services } from "./load";
import { pageTree } from "./page-tree";

export interface PrerenderedWelcome {
  /** Language code → the markup the application renders into the root at start in that language. */
  markups: Record<string, string>;
  /** The preload links React's server renderer puts before the markup: they belong in the head. */
  preloads: string[];
}

const LEADING_PRELOADS = /^(?:<link rel="preload"[^>]*\/>)+/;

export function prerenderWelcome(): PrerenderedWelcome {
  const preloads = new Set<string>();
  const markups = Object.fromEntries(
    Object.keys(resources).map((code) => {
      const html = renderToString(pageTree(createI18n(code), services));
      const links = LEADING_PRELOADS.exec(html)?.[0] ?? "";
      for (const link of links.match(/<link[^>]*\/>/g) ?? []) preloads.add(link);
      return [code, html.slice(links.length)];
    }),
  );
  return { markups, preloads: [...preloads] };
}

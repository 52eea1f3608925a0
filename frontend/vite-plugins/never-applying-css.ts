import postcss, { type Root } from "postcss";
import type { Plugin } from "vite";

// Rules of the component library's stylesheet that cannot apply in this page, whatever it shows:
// the browser still parses them before the first frame.
//
// - Media blocks for windows wider than the page's window, whose width is fixed: the library's
//   responsive variants for larger screens.
// - The mappings of the accent and gray colour names to colour scales the page does not load (the
//   library maps every one of its thirty colours; the page loads the scales it uses).

/** The smallest window width a media query requires, when it requires nothing else; else undefined. */
function requiredMinimumWidth(query: string): number | undefined {
  const match = /^\(\s*(?:width\s*>=|min-width\s*:)\s*(\d+(?:\.\d+)?)px\s*\)$/.exec(query.trim());
  return match ? Number(match[1]) : undefined;
}

const COLOUR_NAME = /\[data-(?:accent|gray)-color=["']?([a-z]+)["']?\]/g;

/** Drops what can never apply in a window `windowWidth` wide, and what becomes empty. */
export function dropNeverApplyingRules(root: Root, windowWidth: number): void {
  root.walkAtRules("media", (media) => {
    const minimum = requiredMinimumWidth(media.params);
    if (minimum !== undefined && minimum > windowWidth) media.remove();
  });
  const loadedScales = new Set<string>();
  root.walkDecls(/^--[a-z]+-1$/, (declaration) => {
    loadedScales.add(declaration.prop.slice(2, -2));
  });
  root.walkRules((rule) => {
    const kept = rule.selectors.filter((selector) =>
      [...selector.matchAll(COLOUR_NAME)].every(([, colour]) => loadedScales.has(colour)),
    );
    if (kept.length === 0) rule.remove();
    else if (kept.length < rule.selectors.length) rule.selectors = kept;
  });
  root.walkAtRules((atRule) => {
    if (atRule.nodes !== undefined && atRule.nodes.length === 0) atRule.remove();
  });
}

/** Removes, from the built stylesheets, the rules that can never apply in the page's fixed window. */
export function neverApplyingCss({ windowWidth }: { windowWidth: number }): Plugin {
  return {
    name: "never-applying-css",
    apply: "build",
    enforce: "post",
    generateBundle(_options, bundle) {
      for (const file of Object.values(bundle)) {
        if (file.type !== "asset" || !file.fileName.endsWith(".css")) continue;
        const root = postcss.parse(String(file.source));
        dropNeverApplyingRules(root, windowWidth);
        file.source = root.toResult().css;
      }
    },
  };
}

import postcss, { type Root } from "postcss";
import type { Plugin } from "vite";

// The component library's stylesheet carries every component it has (over 400 KB); the page uses a
// handful, and the browser parses and matches all of it before the first frame. Its component
// classes ("rt-Button", "rt-SelectContent", ...) are written literally in the library's code, so the
// code left after tree-shaking names exactly the components that can appear on the page.
const COMPONENT_CLASS = /rt-[A-Z][A-Za-z]*/g;

/** The component classes a selector requires: those outside any :where(), :is(), :not() or :has(). */
function requiredComponentClasses(selector: string): string[] {
  let depth = 0;
  let outside = "";
  for (const character of selector) {
    if (character === "(") depth++;
    else if (character === ")") depth--;
    else if (depth === 0) outside += character;
  }
  return [...outside.matchAll(/\.(rt-[A-Z][A-Za-z]*)/g)].map((match) => match[1]);
}

/** Drops the selectors that need a component the page's code never renders, and what becomes empty. */
export function dropUnusedComponentRules(root: Root, usedClasses: ReadonlySet<string>): void {
  root.walkRules((rule) => {
    if (rule.parent?.type === "atrule" && /keyframes$/.test((rule.parent as { name: string }).name)) return;
    const kept = rule.selectors.filter((selector) =>
      requiredComponentClasses(selector).every((name) => usedClasses.has(name)),
    );
    if (kept.length === 0) rule.remove();
    else if (kept.length < rule.selectors.length) rule.selectors = kept;
  });
  root.walkAtRules((atRule) => {
    if (atRule.nodes !== undefined && atRule.nodes.length === 0) atRule.remove();
  });
}

/** Removes, from the built stylesheets, the rules of components that no built script uses. */
export function unusedComponentCss(): Plugin {
  return {
    name: "unused-component-css",
    apply: "build",
    enforce: "post",
    generateBundle(_options, bundle) {
      const usedClasses = new Set<string>();
      for (const file of Object.values(bundle)) {
        if (file.type === "chunk") for (const match of file.code.matchAll(COMPONENT_CLASS)) usedClasses.add(match[0]);
      }
      for (const file of Object.values(bundle)) {
        if (file.type !== "asset" || !file.fileName.endsWith(".css")) continue;
        const root = postcss.parse(String(file.source));
        dropUnusedComponentRules(root, usedClasses);
        file.source = root.toResult().css;
      }
    },
  };
}

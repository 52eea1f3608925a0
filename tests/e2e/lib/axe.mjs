// axe-core, from the page's npm packages, run inside the real window: the rules of WCAG 2.2 A/AA and
// axe's best practices, on whatever the window shows when it is called.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { E2E_DIR } from "./servers.mjs";

const require = createRequire(path.join(E2E_DIR, "..", "..", "frontend", "package.json"));
const AXE_SOURCE = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
const TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa", "best-practice"];

/** Where the default look's accepted findings are listed, one `rule selector` per item. */
export const ACCEPTED_FINDINGS_DOC = path.join(E2E_DIR, "..", "..", "docs", "accessibility.md");

/**
 * The violations axe finds in the window now: [{rule, target}] with one entry per element, `target`
 * being axe's selector of it.
 */
export async function axeViolations(installer) {
  const loaded = await installer.session.execute("return typeof window.axe === 'object'");
  if (!loaded) await installer.session.execute(`${AXE_SOURCE}\nreturn true;`);
  const result = await installer.session.executeAsync(
    `const done = arguments[arguments.length - 1];
     window.axe
       .run(document, { runOnly: { type: "tag", values: arguments[0] }, resultTypes: ["violations"] })
       .then((results) => done({ violations: results.violations.map((v) => ({ rule: v.id, targets: v.nodes.map((n) => n.target.join(" ")) })) }),
             (error) => done({ error: String(error) }));`,
    [TAGS],
  );
  if (result.error) throw new Error(`axe: ${result.error}`);
  return result.violations.flatMap(({ rule, targets }) => targets.map((target) => ({ rule, target })));
}

/**
 * The findings the default look keeps by decision (its accent's contrast), as listed in the
 * document's "Accepted in the default look" section: items of the form - `rule` `selector`.
 */
export function acceptedFindings() {
  const text = readFileSync(ACCEPTED_FINDINGS_DOC, "utf8");
  const section = text.split(/^## /m).find((part) => part.startsWith("Accepted in the default look"));
  if (!section) throw new Error(`${ACCEPTED_FINDINGS_DOC} lists no accepted findings`);
  return [...section.matchAll(/^- `([^`]+)` `([^`]+)`/gm)].map(([, rule, target]) => ({ rule, target }));
}

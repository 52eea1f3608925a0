// Gate: every script of the built page parses on the oldest browser of the "scripts" floor.
// Each file must parse as ES2020, and the ES2020 syntax and the regular-expression features that
// browser-compat-data says the floor lacks must not occur (for Safari 13: optional chaining, `??`,
// BigInt literals, `export * as`, lookbehind; import() and import.meta it has). Later syntax fails
// to parse at ES2020 already. Usage: node check-syntax.mjs <built page folder>
import { parse } from "acorn";
import { full } from "acorn-walk";
import { readFileSync, readdirSync } from "node:fs";
import { join, relative } from "node:path";
import { compatAt, floorReleases, supportedBy } from "./compat.mjs";

const SYNTAX = [
  { feature: "javascript.operators.optional_chaining", what: "optional chaining", found: (n) => n.type === "ChainExpression" },
  { feature: "javascript.operators.nullish_coalescing", what: "??", found: (n) => n.type === "LogicalExpression" && n.operator === "??" },
  { feature: "javascript.builtins.BigInt", what: "a BigInt literal", found: (n) => n.type === "Literal" && n.bigint !== undefined },
  { feature: "javascript.statements.export.namespace", what: "export * as", found: (n) => n.type === "ExportAllDeclaration" && n.exported },
  { feature: "javascript.operators.import", what: "import()", found: (n) => n.type === "ImportExpression" },
  { feature: "javascript.operators.import_meta", what: "import.meta", found: (n) => n.type === "MetaProperty" && n.meta.name === "import" },
  {
    feature: "javascript.regular_expressions.lookbehind_assertion",
    what: "a lookbehind in a regular expression literal",
    // Escapes and character classes first, so that "\(?<=" or "[(?<=]" do not count.
    found: (n) => n.type === "Literal" && n.regex && /\(\?<[=!]/.test(n.regex.pattern.replace(/\\./g, "").replace(/\[[^\]]*\]/g, "")),
  },
];

const releases = floorReleases("scripts");
const missing = SYNTAX.filter(({ feature }) => !supportedBy(compatAt(feature), releases));

/** The scripts of the built page: its module files and the inline scripts of its HTML files. */
function scriptsOf(dir) {
  const scripts = [];
  const visit = (folder) => {
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
      const path = join(folder, entry.name);
      if (entry.isDirectory()) visit(path);
      else if (entry.name.endsWith(".js")) scripts.push({ name: relative(dir, path), code: readFileSync(path, "utf8"), module: true });
      else if (entry.name.endsWith(".html")) {
        const html = readFileSync(path, "utf8");
        let index = 0;
        for (const [, attributes, code] of html.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/g)) {
          index += 1;
          const type = /\btype="([^"]*)"/.exec(attributes)?.[1];
          if (/\bsrc=/.test(attributes) || (type && type !== "module" && !/javascript/.test(type))) continue;
          scripts.push({ name: `${relative(dir, path)}, inline script ${index}`, code, module: type === "module" });
        }
      }
    }
  };
  visit(dir);
  return scripts;
}

const dir = process.argv[2];
if (!dir) {
  console.error("usage: check-syntax.mjs <built page folder>");
  process.exit(2);
}
const failures = [];
const scripts = scriptsOf(dir);
for (const { name, code, module } of scripts) {
  let tree;
  try {
    tree = parse(code, { ecmaVersion: 2020, sourceType: module ? "module" : "script", locations: true });
  } catch (error) {
    failures.push(`${name}: does not parse as ES2020: ${error.message}`);
    continue;
  }
  full(tree, (node) => {
    for (const { what } of missing.filter(({ found }) => found(node))) {
      failures.push(`${name}:${node.loc.start.line}:${node.loc.start.column + 1}: ${what}`);
    }
  });
}
const floor = releases.map(({ browser, version }) => `${browser} ${version}`).join(", ");
if (scripts.length === 0) failures.push(`no scripts found in ${dir}`);
for (const failure of failures) console.log(`FAIL ${failure}`);
console.log(
  failures.length
    ? `${failures.length} use(s) of syntax that ${floor} cannot parse`
    : `${scripts.length} scripts parse on ${floor}`,
);
process.exit(failures.length ? 1 : 0);

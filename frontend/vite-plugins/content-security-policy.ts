import { createHash } from "node:crypto";
import { readFile } from "node:fs/promises";
import { resolve } from "node:path";
import type { Plugin } from "vite";

const PAGE = "index.html";

/**
 * What the page may load and run. Its scripts are its own files and the inline scripts of the built
 * page, by hash (CSP Level 2, which the oldest WebKit the page runs on has); nothing may be
 * evaluated from text. The page reaches servers only through the host, so it connects nowhere.
 * Styles: its own stylesheet; the markup prerendered by the components carries style attributes
 * (visually hidden controls), so attributes may be inline. Where the web view knows
 * style-src-elem/-attr, inline style elements stay refused; the oldest falls back to style-src.
 */
const DIRECTIVES: ReadonlyArray<readonly [string, ...string[]]> = [
  ["default-src", "'none'"],
  ["script-src", "'self'"], // and the inline scripts' hashes
  ["style-src", "'self'", "'unsafe-inline'"],
  ["style-src-elem", "'self'"],
  ["style-src-attr", "'unsafe-inline'"],
  ["img-src", "'self'"],
  ["font-src", "'self'"],
  ["connect-src", "'none'"],
  ["object-src", "'none'"],
  ["base-uri", "'none'"],
  ["form-action", "'none'"],
];

const SCRIPT_ELEMENT = /<script\b([^>]*)>([\s\S]*?)<\/script\s*>/gi;
const POLICY_META = /<meta http-equiv="Content-Security-Policy" content="([^"]*)"\s*\/?>/i;
/** The types a script element runs as; any other type is a data block, which never runs. */
const SCRIPT_TYPES = new Set(["", "module", "text/javascript", "application/javascript", "text/ecmascript"]);

const hashSource = (script: string) => `'sha256-${createHash("sha256").update(script, "utf8").digest("base64")}'`;

/** The text of every inline script of `html` that the web view would run. */
export function inlineScripts(html: string): string[] {
  return [...html.matchAll(SCRIPT_ELEMENT)]
    .filter(([, attributes]) => {
      if (/\ssrc\s*=/i.test(attributes)) return false;
      const type = /\stype\s*=\s*["']?([^"'\s>]*)/i.exec(attributes)?.[1] ?? "";
      return SCRIPT_TYPES.has(type.toLowerCase());
    })
    .map(([, , text]) => text);
}

/** The page's policy, with the hashes of `html`'s inline scripts. */
export function contentSecurityPolicy(html: string): string {
  const hashes = [...new Set(inlineScripts(html).map(hashSource))];
  return DIRECTIVES.map(([name, ...sources]) =>
    [name, ...sources, ...(name === "script-src" ? hashes : [])].join(" "),
  ).join("; ");
}

/** `html` with its policy as the first element of its head, ahead of anything it governs. */
export function withContentSecurityPolicy(html: string): string {
  if (POLICY_META.test(html)) throw new Error(`${PAGE} already has a Content-Security-Policy`);
  const meta = `<meta http-equiv="Content-Security-Policy" content="${contentSecurityPolicy(html)}">`;
  if (!/<head>/i.test(html)) throw new Error(`${PAGE} has no <head> to put its Content-Security-Policy into`);
  return html.replace(/<head>/i, (head) => `${head}\n    ${meta}`);
}

/** The inline scripts of `html` that its policy does not allow; throws when it has no policy. */
export function scriptsOutsidePolicy(html: string): string[] {
  const policy = POLICY_META.exec(html)?.[1];
  if (policy === undefined) throw new Error(`${PAGE} has no Content-Security-Policy`);
  const scriptSources = policy
    .split(";")
    .map((directive) => directive.trim().split(/\s+/))
    .find(([name]) => name === "script-src")
    ?.slice(1);
  return inlineScripts(html).filter((script) => !scriptSources?.includes(hashSource(script)));
}

/**
 * Writes the policy into the built page once every other step has changed it, then reads the page
 * as written and fails the build when any inline script in it is not allowed by the policy (a step
 * that changed the page after the policy was made).
 */
export function contentSecurityPolicyPlugin(): Plugin {
  let outDir = "";
  return {
    name: "content-security-policy",
    apply: (_config, env) => env.command === "build" && !env.isSsrBuild,
    configResolved(config) {
      outDir = resolve(config.root, config.build.outDir);
    },
    generateBundle: {
      order: "post",
      handler(_options, bundle) {
        const page = bundle[PAGE];
        if (page?.type !== "asset") return;
        page.source = withContentSecurityPolicy(String(page.source));
      },
    },
    async writeBundle(_options, bundle) {
      // A build of another page (the screen tests' page with its scripted host) has nothing to check.
      if (!(PAGE in bundle)) return;
      const outside = scriptsOutsidePolicy(await readFile(resolve(outDir, PAGE), "utf8"));
      if (outside.length > 0) {
        const shown = outside.map((script) => `  ${script.slice(0, 80)}${script.length > 80 ? "…" : ""}`);
        throw new Error(`inline scripts of ${PAGE} outside its Content-Security-Policy:\n${shown.join("\n")}`);
      }
    },
  };
}

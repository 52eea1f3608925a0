import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { build, type Plugin, type ResolvedConfig, type Rolldown } from "vite";
import type { PrerenderedWelcome } from "../ui/shell/prerender";
import { PRERENDERED_ID, ROOT_ID, type PrerenderedPage } from "../ui/shell/prerendered";

const ROOT_ELEMENT = `<div id="${ROOT_ID}"></div>`;
/** The module scripts Vite puts into the built page's head. */
const MODULE_SCRIPT = /\s*<script type="module" crossorigin src="([^"]+)"><\/script>/g;
const PRERENDER_ENTRY = "ui/shell/prerender.tsx";
const FIRST_PAINT_ENTRY = "ui/shell/first-paint.ts";

interface Prerendered extends PrerenderedWelcome {
  firstPaintScript: string;
}

/** JSON that may stand inside a script element: "<" only occurs in its strings, where \u003c reads the same. */
const jsonInScript = (value: unknown) => JSON.stringify(value).replace(/</g, "\\u003c");

/** Renders the page's markup in every language with React's server renderer, from a build for Node. */
async function renderWelcome(config: ResolvedConfig): Promise<PrerenderedWelcome> {
  const outDir = resolve(config.root, "node_modules/.cache/prerender-welcome");
  const entry = resolve(config.root, PRERENDER_ENTRY);
  // Built with the page's own configuration (settings, pictures), so its addresses are the page's.
  await build({
    configFile: config.configFile,
    root: config.root,
    mode: config.mode,
    logLevel: config.logLevel,
    build: { ssr: entry, outDir, emptyOutDir: true, rollupOptions: { input: entry } },
  });
  const module = (await import(`${pathToFileURL(resolve(outDir, "prerender.js")).href}?${Date.now()}`)) as {
    prerenderWelcome(): PrerenderedWelcome;
  };
  return module.prerenderWelcome();
}

/** The script that picks the language's markup before the first paint, as one classic script. */
async function bundleFirstPaintScript(config: ResolvedConfig): Promise<string> {
  const output = (await build({
    configFile: false,
    root: config.root,
    logLevel: config.logLevel,
    define: config.define,
    build: {
      write: false,
      minify: true,
      // Not read from the configuration file: the page's own floor, as for its other scripts.
      target: config.build.target,
      lib: { entry: resolve(config.root, FIRST_PAINT_ENTRY), formats: ["iife"], name: "firstPaint" },
    },
  })) as Rolldown.RolldownOutput[];
  const code = output[0].output[0].code.trim();
  if (/<\/script|<!--/i.test(code)) throw new Error(`${FIRST_PAINT_ENTRY} cannot stand inside a script element`);
  return code;
}

/**
 * Puts the welcome screen into the built page, drawn before any script of the application runs:
 * its markup in each language, prerendered, and the small inline script that chooses one before
 * the first paint and loads the application's scripts after it (in place of the page's module
 * script elements). The application then takes the markup over (hydration).
 */
export function prerenderWelcome(): Plugin {
  let config: ResolvedConfig;
  let prerendered: Promise<Prerendered> | undefined;
  return {
    name: "prerender-welcome",
    // Not in the build for Node that renders the markup.
    apply: (_config, env) => env.command === "build" && !env.isSsrBuild,
    configResolved(resolved) {
      config = resolved;
    },
    transformIndexHtml: {
      order: "post",
      async handler(html) {
        if (!html.includes(ROOT_ELEMENT)) return html;
        prerendered ??= (async () => ({
          ...(await renderWelcome(config)),
          firstPaintScript: await bundleFirstPaintScript(config),
        }))();
        const { markups, preloads, firstPaintScript } = await prerendered;
        const scripts = [...html.matchAll(MODULE_SCRIPT)].map((match) => match[1]);
        if (scripts.length === 0) throw new Error("the built page has no module script to start after the first frame");
        const page: PrerenderedPage = { markups, scripts };
        return (
          html
            .replace(MODULE_SCRIPT, "")
            // The pictures start loading with the stylesheet rather than once the markup is in place.
            .replace("</head>", `  ${preloads.join("\n    ")}\n  </head>`)
            .replace(
              ROOT_ELEMENT,
              `${ROOT_ELEMENT}\n    <script type="application/json" id="${PRERENDERED_ID}">${jsonInScript(page)}</script>` +
                `\n    <script>${firstPaintScript}</script>`,
            )
        );
      },
    },
  };
}

/// <reference types="vitest/config" />
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { buildTargets } from "./floor/browsers.mjs";
import { contentSecurityPolicyPlugin } from "./vite-plugins/content-security-policy";
import { neverApplyingCss } from "./vite-plugins/never-applying-css";
import { prerenderWelcome } from "./vite-plugins/prerender-welcome";
import { rasterSvg } from "./vite-plugins/raster-svg";
import { unusedComponentCss } from "./vite-plugins/unused-component-css";

// The operator's settings are chosen at build time; the host build passes the same file.
const settingsFile = resolve(__dirname, process.env.INSTALLER_SETTINGS ?? "../settings/production.json");
// The release keys are the host's alone: the page never verifies releases and never gets them.
const { release_public_keys: _hostOnly, ...settings } = JSON.parse(readFileSync(settingsFile, "utf8"));

export default defineConfig({
  // The window's content is a fixed 600 × 400. The page's Content-Security-Policy is made last, from
  // the page as every other step left it.
  plugins: [
    react(),
    rasterSvg(),
    unusedComponentCss(),
    neverApplyingCss({ windowWidth: 600 }),
    prerenderWelcome(),
    contentSecurityPolicyPlugin(),
  ],
  root: __dirname,
  base: "/",
  define: { __INSTALLER_SETTINGS__: JSON.stringify(settings) },
  build: {
    outDir: process.env.FRONTEND_OUT_DIR ?? "dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    // The page may not fetch (its policy's connect-src), and every web view it runs in either
    // preloads modules itself or merely goes without.
    modulePreload: { polyfill: false },
    // The oldest WebKit the window runs on, from package.json's "browserslist" (floor/browsers.mjs).
    target: buildTargets("scripts"),
    cssTarget: buildTargets("styles"),
  },
  test: {
    environment: "node",
    include: ["**/*.test.ts", "**/*.test.tsx"],
    // tests/host runs through the real host's command harness, from tests/suites/50-engine-host.sh.
    exclude: ["node_modules", "dist", "tests/browser/**", "tests/e2e/**", "tests/host/**"],
  },
});

import { resolve } from "node:path";
import { defineConfig, mergeConfig } from "vite";
import base from "../../vite.config";

// The page with its scripted host, built like the real one.
export default mergeConfig(
  base,
  defineConfig({
    build: {
      outDir: process.env.SCREENS_OUT_DIR ?? resolve(__dirname, "../../dist/screens"),
      rollupOptions: { input: resolve(__dirname, "screens.html") },
    },
  }),
);

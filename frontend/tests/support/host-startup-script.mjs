// The start-up script the real host injects before any page script (src/lib/page/page_contract.hpp),
// read from the host's source, so that tests outside the window give the page the same globals.
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

const CONTRACT = fileURLToPath(new URL("../../../src/lib/page/page_contract.hpp", import.meta.url));

/** The script's text: the C++ string literals of `kStartupScript`, joined. */
export function hostStartupScript() {
  const source = readFileSync(CONTRACT, "utf8");
  const definition = /kStartupScript\s*=\s*((?:\s*"(?:[^"\\]|\\.)*")+)\s*;/.exec(source);
  if (!definition) throw new Error(`no kStartupScript in ${CONTRACT}`);
  // The literals use only the escapes JSON shares with C++ (\" \\ \n).
  return [...definition[1].matchAll(/"((?:[^"\\]|\\.)*)"/g)].map(([literal]) => JSON.parse(literal)).join("");
}

/** Runs the host's start-up script with `globals` as its `window`. */
export function runHostStartupScript(globals = globalThis) {
  new Function("window", hostStartupScript())(globals);
}

// Runs Zig's clang on one file with -ast-dump=json and returns every declaration dumped, nested ones
// included, each with `file`, the file it was declared in. Shared by hooks.mjs and stubs.mjs.
import { spawnSync } from "node:child_process";

// flags: the compile flags of the file; depfile: where the list of headers read goes (for Ninja).
export function dumpDeclarations(zig, flags, file, depfile, extra = []) {
  // With -MD Zig leaves its cache aside and writes no object for a dump.
  const args = ["c++", ...flags, ...extra, "-MD", "-MF", depfile, "-c", "-o", depfile + ".o",
    "-Xclang", "-ast-dump=json", file];
  const run = spawnSync(zig, args, { encoding: "utf8", maxBuffer: 1 << 30 });
  if (run.status !== 0) {
    process.stderr.write(run.stderr);
    throw new Error(`clang could not read ${file}`);
  }
  const nodes = splitJsonStream(run.stdout);
  // The JSON dump names a location's file only when it differs from the previous location written;
  // walking every node in the order written recovers the file of each declaration.
  let currentFile = file;
  const declarations = [];
  function visit(value, record) {
    if (Array.isArray(value)) {
      for (const item of value) visit(item, record);
      return;
    }
    if (!value || typeof value !== "object") return;
    if ("offset" in value && typeof value.file === "string") currentFile = value.file;
    for (const [key, child] of Object.entries(value)) {
      if (key === "inner") continue;
      visit(child, false);
      if (record && key === "loc") value.file ??= currentFile;
    }
    if (value.inner) for (const child of value.inner) visit(child, true);
  }
  for (const node of nodes) visit(node, true);
  (function collect(list) {
    for (const node of list ?? []) {
      if (!node.kind?.endsWith("Decl")) continue;
      if (node.kind !== "TranslationUnitDecl") declarations.push(node);
      collect(node.inner);
    }
  })(nodes);
  return declarations;
}

// -ast-dump=json writes one JSON value per top-level declaration it dumps, one after the other.
function splitJsonStream(text) {
  const values = [];
  let depth = 0;
  let start = -1;
  let inString = false;
  let escaped = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c === "\\") escaped = true;
      else if (c === '"') inString = false;
      continue;
    }
    if (c === '"') inString = true;
    else if (c === "{") {
      if (depth++ === 0) start = i;
    } else if (c === "}" && --depth === 0) values.push(JSON.parse(text.slice(start, i + 1)));
  }
  return values;
}

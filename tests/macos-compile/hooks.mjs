// Lists the hooks: every function the portable core declares in src/lib/platform/ for a platform to
// define (free functions and members of classes such as Sha512), by their mangled names, as clang
// reads the headers for macOS. Inline, defaulted, deleted and pure virtual functions need no definition.
// Usage: node hooks.mjs <zig> <hooks.cpp> <out> <depfile> <compile flags…>
import fs from "node:fs";
import { dumpDeclarations } from "./clang-ast.mjs";

const [zig, source, out, depfile, ...flags] = process.argv.slice(2);
const FUNCTIONS = new Set(["FunctionDecl", "CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl"]);
const declarations = dumpDeclarations(zig, flags, source, depfile,
  ["-Xclang", "-ast-dump-filter=installer::platform"]);
const hooks = new Map();
for (const d of declarations) {
  if (!FUNCTIONS.has(d.kind) || !d.mangledName) continue;
  if (d.isImplicit || d.inline || d.pure || d.explicitlyDefaulted || d.explicitlyDeleted) continue;
  if ((d.inner ?? []).some((child) => child.kind === "CompoundStmt")) continue;  // defined in the header
  if (!d.file.includes("/src/lib/platform/")) continue;
  hooks.set(d.mangledName, d.file);
}
if (hooks.size === 0) throw new Error("hooks.mjs: no hook found in src/lib/platform; the dump changed?");
// Written only when the list changed, so that the link (which depends on it) is not redone for nothing.
const text = [...hooks].map(([symbol, file]) => `${symbol}\t${file}\n`).join("");
if (!fs.existsSync(out) || fs.readFileSync(out, "utf8") !== text) fs.writeFileSync(out, text);

// Reads the stubs of stubs/ as written there: text-based stubs (tbd-version 4), one document per
// library, lists in brackets that may span lines, one symbol a line with an optional "# comment".
// Not a general YAML reader: enough for these files, which Zig's linker reads for real.
import fs from "node:fs";

// Returns one entry per document: { installName, symbols: [{name, comment}], classes: [...], reexports: [...] }.
export function readStub(file) {
  const documents = [];
  let current = null;
  let list = null; // the bracketed list being read
  for (const raw of fs.readFileSync(file, "utf8").split("\n")) {
    // A comment starts at a "#" at the start of a line or after a space (quoted names hold none).
    const start = /(^|\s)#/.exec(raw);
    const hash = start ? start.index + start[1].length : -1;
    const text = hash >= 0 ? raw.slice(0, hash) : raw;
    const comment = hash >= 0 ? raw.slice(hash + 1).trim() : "";
    if (/^--- !tapi-tbd/.test(text)) {
      current = { installName: "", symbols: [], classes: [], reexports: [] };
      documents.push(current);
      continue;
    }
    if (!current) continue;
    let rest = text;
    if (!list) {
      const install = /^install-name:\s*'([^']*)'/.exec(rest);
      if (install) current.installName = install[1];
      const key = /^\s*(?:-\s+)?(symbols|objc-classes|libraries):\s*\[(.*)$/.exec(rest);
      if (!key) continue;
      list = { symbols: current.symbols, "objc-classes": current.classes, libraries: current.reexports }[key[1]];
      rest = key[2];
    }
    const closed = rest.includes("]");
    for (const item of rest.replace(/\].*$/, "").split(",")) {
      const name = item.trim().replace(/^'(.*)'$/, "$1");
      if (name) list.push({ name, comment });
    }
    if (closed) list = null;
  }
  return documents;
}

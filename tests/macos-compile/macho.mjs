// Reads back an executable the check linked: a 64-bit x86_64 Mach-O executable that loads the
// system's libc++ (not a copy linked in) and the libraries and frameworks of the stubs. Writes one line
// about it to <executable>.summary, which `check` prints.
// Usage: node macho.mjs <executable>
import fs from "node:fs";
import path from "node:path";

const file = process.argv[2];
const data = fs.readFileSync(file);
const fail = (why) => {
  console.error(`macos-link: ${file}: ${why}`);
  process.exit(1);
};
const MH_MAGIC_64 = 0xfeedfacf;
const CPU_TYPE_X86_64 = 0x01000007;
const MH_EXECUTE = 2;
const LC_LOAD_DYLIB = 0xc;
const LC_LOAD_WEAK_DYLIB = 0x80000018;
const LC_MAIN = 0x80000028;

if (data.length < 32 || data.readUInt32LE(0) !== MH_MAGIC_64) fail("not a 64-bit Mach-O file");
if (data.readUInt32LE(4) !== CPU_TYPE_X86_64) fail("not x86_64 code");
if (data.readUInt32LE(12) !== MH_EXECUTE) fail("not an executable");
const count = data.readUInt32LE(16);
const dylibs = [];
let entryPoint = false;
for (let i = 0, offset = 32; i < count; i++) {
  const cmd = data.readUInt32LE(offset);
  const size = data.readUInt32LE(offset + 4);
  if (cmd === LC_LOAD_DYLIB || cmd === LC_LOAD_WEAK_DYLIB) {
    const nameStart = offset + data.readUInt32LE(offset + 8);
    const name = data.toString("latin1", nameStart, offset + size).replace(/\0.*$/s, "");
    dylibs.push(cmd === LC_LOAD_WEAK_DYLIB ? `${name} (weak)` : name);
  }
  if (cmd === LC_MAIN) entryPoint = true;
  offset += size;
}
if (!entryPoint) fail("no entry point (LC_MAIN)");
if (!dylibs.includes("/usr/lib/libc++.1.dylib")) fail("does not load the system's /usr/lib/libc++.1.dylib");
if (!dylibs.includes("/usr/lib/libSystem.B.dylib")) fail("does not load /usr/lib/libSystem.B.dylib");
const short = dylibs.map((d) => path.basename(d).replace(/\.dylib/, ""));
const mib = (data.length / (1 << 20)).toFixed(1);
fs.writeFileSync(`${file}.summary`,
  `macos-link: ${path.basename(file)} links for x86_64 macOS (${mib} MiB); loads ${short.join(", ")}\n`);

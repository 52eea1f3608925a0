// Writes the Ninja file of the macOS compile and link check from what CMake says the Mac build is.
//
// CMake was configured for Darwin (toolchain.cmake) with its file API; this reads that reply: every
// executable the Mac build defines, the targets it links (the core as a static library, the macOS
// layer's object libraries), each target's sources with their compile group (language, options,
// include folders) and the executable's link libraries (-framework …, libcurl, zlib). So the sources,
// options and libraries come from the same CMake files as a build on a Mac, not from a second list.
//
// Usage: node plan.mjs   (settings in the environment, set by `check`)
//   MACOS_ROOT     the repository
//   MACOS_BUILD    the configured Linux build folder, whose generated/ files are used
//   MACOS_CONFIG   the Darwin configuration of CMake (its .cmake/api/v1/reply)
//   MACOS_STAGE    where objects, executables and the Ninja file go
//   MACOS_ZIG      Zig
//   MACOS_INCLUDE  the staged third-party headers (nlohmann-json, libcurl, GoogleTest, libsodium)
// Writes <stage>/build.ninja, hooks.cpp, objects.txt (every object) and executables.txt.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`plan.mjs: ${name} is not set`);
  return value;
};
const root = env("MACOS_ROOT");
const build = env("MACOS_BUILD");
const config = env("MACOS_CONFIG");
const stage = env("MACOS_STAGE");
const zig = env("MACOS_ZIG");
const include = env("MACOS_INCLUDE");
const here = path.join(root, "tests/macos-compile");

// Ninja rebuilds by the files' times: a file written with the same content must keep its time.
function writeIfChanged(file, text) {
  if (!fs.existsSync(file) || fs.readFileSync(file, "utf8") !== text) fs.writeFileSync(file, text);
}

// --- CMake's reply -------------------------------------------------------------------------------
const replyDir = path.join(config, ".cmake/api/v1/reply");
const readReply = (file) => JSON.parse(fs.readFileSync(path.join(replyDir, file), "utf8"));
const index = readReply(fs.readdirSync(replyDir).filter((f) => f.startsWith("index-")).sort().at(-1));
const codemodel = readReply(index.reply["codemodel-v2"].jsonFile);
const configuration = codemodel.configurations[0];
const targets = new Map();
for (const ref of configuration.targets) {
  const target = readReply(ref.jsonFile);
  targets.set(target.id, target);
}
const byName = new Map([...targets.values()].map((t) => [t.name, t]));

// --- paths ---------------------------------------------------------------------------------------
const inside = (dir, file) => file === dir || file.startsWith(dir + path.sep);
const absolute = (file) => (path.isAbsolute(file) ? file : path.join(root, file));
// A file CMake's Darwin configuration generates is taken from the Linux build, which has made it
// (the embedded page, the configured headers): the same settings file, the same content.
const fromBuild = (file) => {
  if (!inside(config, file)) return file;
  const mapped = path.join(build, path.relative(config, file));
  if (!fs.existsSync(mapped)) {
    throw new Error(`plan.mjs: ${path.relative(build, mapped)} is missing in ${build}; build it first`);
  }
  return mapped;
};
const objectName = (target, source) => {
  const rel = inside(root, source) ? path.relative(root, source) : path.join("_build", path.relative(build, source));
  return path.join("obj", target.name, rel + ".o");
};

// --- compile flags -------------------------------------------------------------------------------
// For every file: the target of target.flags (x86_64 macOS, deployment target 10.15 on clang's own
// triple, libc++'s Apple availability and visibility markings on, unguarded calls to APIs newer than
// 10.15 errors; the bundled 7-Zip is compiled for the same target by 7zz-cc), and every warning an
// error. See README.md.
const targetFlags = fs.readFileSync(path.join(here, "target.flags"), "utf8")
  .split("\n").filter((line) => line && !line.startsWith("#"));
const checkFlags = [
  ...targetFlags, "-Werror",
  // No debug information: it is not needed to link, and costs time.
  "-g0",
];
const frameworkHeaders = path.join(here, "frameworks");
// The folders of macOS code: only their files see the framework declarations, as only they may use
// Apple's frameworks; the core, the composition root, the tools and the portable tests must not.
const macosFolders = ["src/platform/macos", "tests/unit/macos"].map((f) => path.join(root, f));

function compileFlags(target, group) {
  const flags = [...checkFlags];
  // CMake's own options for the group: the configuration's flags, -Wall …, -iquote …, -fobjc-arc, -std=.
  for (const { fragment } of group.compileCommandFragments ?? []) flags.push(...splitFragment(fragment));
  for (const { define } of group.defines ?? []) flags.push(`-D${define}`);
  // Include folders: the sources' own and the generated ones; third-party folders of the Linux machine
  // (/usr/include) are replaced by the staged copies, so glibc's headers never come before Darwin's.
  let staged = false;
  for (const entry of group.includes ?? []) {
    const dir = entry.path;
    if (inside(config, dir)) flags.push("-I", fromBuild(dir));
    else if (inside(root, dir) && dir !== include) flags.push(entry.isSystem ? "-isystem" : "-I", dir);
    else if (!staged) {
      flags.push("-isystem", include);
      staged = true;
    }
  }
  if (group.language === "OBJCXX") {
    // Zig passes -ObjC++ on to the compile step, where clang calls it unused.
    flags.push("-x", "objective-c++", "-Wno-unused-command-line-argument");
  } else if (group.language !== "CXX") {
    throw new Error(`plan.mjs: ${target.name} has ${group.language} sources; the check knows CXX and OBJCXX`);
  }
  return flags;
}

function splitFragment(fragment) {
  // CMake's fragments are shell words; the project's contain no quotes.
  if (/["'\\]/.test(fragment)) throw new Error(`plan.mjs: cannot split the option "${fragment}"`);
  return fragment.split(/\s+/).filter(Boolean);
}

// --- what each executable links ------------------------------------------------------------------
const compiled = new Map(); // object → { source, flags }
function objectsOf(target) {
  const objects = [];
  for (const group of target.compileGroups ?? []) {
    const flags = compileFlags(target, group);
    for (const i of group.sourceIndexes) {
      const source = fromBuild(absolute(target.sources[i].path));
      const object = objectName(target, source);
      // The frameworks' declaration headers stand in for the SDK's.
      const macos = macosFolders.some((folder) => inside(folder, source));
      compiled.set(object, { source, flags: macos ? [...flags, "-I", frameworkHeaders] : flags });
      objects.push(object);
    }
  }
  return objects;
}

// GoogleTest's libraries and the source each is made of.
const googletest = "/usr/src/googletest";
const GOOGLETEST = new Map([
  ["libgtest.a", "googletest/src/gtest-all.cc"],
  ["libgtest_main.a", "googletest/src/gtest_main.cc"],
  ["libgmock.a", "googlemock/src/gmock-all.cc"],
  ["libgmock_main.a", "googlemock/src/gmock_main.cc"],
]);
function googletestObject(source) {
  const file = path.join(googletest, source);
  if (!fs.existsSync(file)) throw new Error(`plan.mjs: ${file} is missing; run scripts/setup-deps`);
  const object = path.join("obj", "googletest", source + ".o");
  // Third-party code: compiled for the same target, without the project's warnings.
  const flags = [...checkFlags.filter((f) => !f.startsWith("-Werror")), "-std=c++20", "-isystem", include,
    "-I", path.join(googletest, source.split("/")[0])];
  compiled.set(object, { source: file, flags });
  return object;
}

// libsodium: on a Mac it is built from its pinned source release and linked statically (the Mac
// workflow), so no stub of a system library stands for it. The check links a stand-in archive that
// defines exactly the functions and data Debian's build of libsodium exports (its headers are the
// ones staged for the compile): a call to anything libsodium does not have fails the link, as a call
// outside the system's stubs does. What libsodium's code does is libsodium's, not checked here.
const SODIUM = "libsodium.so";
function sodiumObject(library) {
  const table = execFileSync("nm", ["-D", "--defined-only", "--format=posix", fs.realpathSync(library)], { encoding: "utf8" });
  const definitions = table.split("\n").filter(Boolean).map((line) => {
    const [name, type] = line.split(" ");
    return /^[TW]$/.test(type) ? `void ${name}() {}` : `char ${name}[1];`;
  });
  const source = path.join(stage, "sodium-exports.cpp");
  writeIfChanged(source, "// Generated by plan.mjs from the exports of " + library + ".\n" +
    `extern "C" {\n${definitions.join("\n")}\n}\n`);
  const object = path.join("obj", "sodium", "sodium-exports.cpp.o");
  compiled.set(object, { source, flags: [...checkFlags.filter((f) => !f.startsWith("-Werror")), "-std=c++20"] });
  return object;
}

const linked = [];
const archives = new Map(); // static library → its objects
for (const target of targets.values()) {
  if (target.type !== "EXECUTABLE") continue;
  const objects = objectsOf(target);
  const libraries = [];
  // The objects of the object libraries it links (CMake lists them as sources of the executable).
  for (const dep of target.dependencies ?? []) {
    const library = targets.get(dep.id);
    if (library.type === "OBJECT_LIBRARY") objects.push(...objectsOf(library));
  }
  for (const { fragment, role } of target.link?.commandFragments ?? []) {
    if (role !== "libraries") continue;
    const word = fragment.trim();
    const archive = [...targets.values()].find(
      (t) => t.type === "STATIC_LIBRARY" && t.artifacts?.some((a) => a.path === word));
    if (archive) {
      // A static library of the project (the core), linked as an archive as CMake links it: the
      // executable takes the objects it needs. The hooks are required whole below.
      archives.set(archive.name, objectsOf(archive));
      const file = `lib/${archive.name}.a`;
      if (!libraries.includes(file)) libraries.push(file);
    } else if (GOOGLETEST.has(path.basename(word))) {
      // The unit tests' GoogleTest, found by CMake as the Linux machine's libraries: built for macOS
      // from the same release's sources (Debian's googletest package, /usr/src/googletest).
      const name = path.basename(word, ".a").slice(3);
      archives.set(`googletest-${name}`, [googletestObject(GOOGLETEST.get(path.basename(word)))]);
      const file = `lib/googletest-${name}.a`;
      if (!libraries.includes(file)) libraries.push(file);
    } else if (path.basename(word) === SODIUM) {
      archives.set("sodium", [sodiumObject(word)]);
      if (!libraries.includes("lib/sodium.a")) libraries.push("lib/sodium.a");
    } else if (word.startsWith("-framework ")) {
      libraries.push(word);
    } else if (word.endsWith(".tbd") && inside(path.join(here, "stubs"), word)) {
      libraries.push(word);
    } else {
      throw new Error(`plan.mjs: ${target.name} links "${word}", for which tests/macos-compile/stubs/ has no stub`);
    }
  }
  linked.push({ name: target.name, objects, libraries });
}
if (!linked.some((t) => t.name === "installer")) throw new Error("plan.mjs: the Mac build defines no `installer`");

// --- the hooks -----------------------------------------------------------------------------------
// Every function the core declares in src/lib/platform/ must be defined by the macOS layer: the
// declarations are read from the headers by clang (hooks.mjs) and each one is made a required symbol
// of the installer's link (-u), whether the core calls it or not.
const platformHeaders = fs.readdirSync(path.join(root, "src/lib/platform"))
  .filter((f) => f.endsWith(".hpp")).sort()
  .map((f) => path.join(root, "src/lib/platform", f));
const core = byName.get("installer_core");
const hookFlags = compileFlags(core, core.compileGroups[0]);
writeIfChanged(path.join(stage, "hooks.cpp"),
  "// Generated by plan.mjs: every header of src/lib/platform, whose functions are the hooks.\n" +
  platformHeaders.map((h) => `#include "${h}"\n`).join(""));

// --- the Ninja file ------------------------------------------------------------------------------
const esc = (word) => word.replace(/[$ :\n]/g, (c) => (c === "\n" ? "" : "$" + c));
// Words of a response file, as Zig reads them: double quotes, with backslash escapes inside.
const quote = (word) => (/^[\w@%+=:,./-]+$/.test(word) ? word : `"${word.replace(/[\\"]/g, "\\$&")}"`);
const words = (list) => list.map((w) => esc(quote(w))).join(" ");
const stubs = [];
(function walk(dir) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(file);
    else if (entry.name.endsWith(".tbd")) stubs.push(file);
  }
})(path.join(here, "stubs"));
stubs.sort();

const lines = [
  "# Generated by tests/macos-compile/plan.mjs from CMake's Darwin configuration; rewritten on each check.",
  "ninja_required_version = 1.10",
  `zig = ${esc(zig)}`,
  `here = ${esc(here)}`,
  "",
  "rule compile",
  "  command = $zig c++ @$out.rsp",
  "  rspfile = $out.rsp",
  "  rspfile_content = $flags -MD -MF $out.d -c $in -o $out",
  "  depfile = $out.d",
  "  deps = gcc",
  "  description = $in",
  "",
  // The hooks are the declarations of src/lib/platform, as clang reads them.
  "rule hooks",
  "  command = node $here/hooks.mjs $zig $in $out $out.d $flags",
  "  depfile = $out.d",
  "  deps = gcc",
  "  description = the hooks the core declares",
  "  restat = 1",
  "",
  // The framework stubs hold what the declaration headers declare, no more and no less.
  "rule stubs",
  "  command = node $here/stubs.mjs $zig $here $out",
  "  depfile = $out.d",
  "  deps = gcc",
  "  description = the framework stubs against the declaration headers",
  "",
  "rule archive",
  "  command = rm -f $out && $zig ar --format=darwin qcs $out @$out.rsp",
  "  rspfile = $out.rsp",
  "  rspfile_content = $in_newline",
  "  description = archive $out",
  "",
  "rule link",
  "  command = $here/link-one $zig $out $out.rsp $hooks",
  "  rspfile = $out.rsp",
  "  rspfile_content = $in_newline $libraries",
  "  description = link $out",
  "",
  `build hooks.txt: hooks hooks.cpp | ${words(["hooks.mjs", "clang-ast.mjs"].map((f) => path.join(here, f)))}`,
  `  flags = ${words(hookFlags)}`,
  "",
  `build stubs.ok: stubs | ${words(stubs)} ${words(["stubs.mjs", "tbd.mjs", "clang-ast.mjs"].map((f) => path.join(here, f)))}`,
  "",
];
for (const [object, { source, flags }] of compiled) {
  lines.push(`build ${esc(object)}: compile ${esc(source)}`, `  flags = ${words(flags)}`);
}
lines.push("");
for (const [name, objects] of archives) lines.push(`build lib/${esc(name)}.a: archive ${objects.map(esc).join(" ")}`);
lines.push("");
// The stubs every link uses besides the executable's own libraries: the system's libc++.
const libcxx = path.join(here, "stubs/usr/lib/libc++.tbd");
for (const { name, objects, libraries } of linked) {
  const isInstaller = name === "installer";
  const libs = [];
  const inputs = [...objects];
  for (const library of libraries) {
    if (library.startsWith("-framework ")) libs.push("-framework", library.slice("-framework ".length));
    else if (library.startsWith("lib/")) inputs.push(library);
    else libs.push(library);
  }
  libs.push(libcxx, "-F", path.join(here, "stubs/System/Library/Frameworks"));
  lines.push(
    `build bin/${esc(name)}: link ${inputs.map(esc).join(" ")} | ${words(stubs)} ` +
      `${words(["link-one", "macho.mjs"].map((f) => path.join(here, f)))}${isInstaller ? " hooks.txt" : ""} || stubs.ok`,
    `  libraries = ${words(libs)}`,
    `  hooks = ${isInstaller ? "hooks.txt" : ""}`,
  );
}
lines.push("");
writeIfChanged(path.join(stage, "build.ninja"), lines.join("\n") + "\n");
fs.writeFileSync(path.join(stage, "objects.txt"), [...compiled.keys()].join("\n") + "\n");
fs.writeFileSync(path.join(stage, "executables.txt"), linked.map((t) => t.name).join("\n") + "\n");

// Whoever can change files on the update server replaces the archive and writes its digest into the
// release description, keeping the publisher's signature: the installer refuses it at the verify
// step with the error dialog, reports why, removes the archive and places nothing.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { findEvent, resetApplications, text } from "./lib/checks.mjs";
import { Installer, SYSTEM_BUNDLE } from "./lib/installer.mjs";
import { Servers } from "./lib/servers.mjs";
import { waitFor } from "./lib/webdriver.mjs";
import { dialogMessage } from "./lib/screens.mjs";

const REFUSAL = "File validation failed, signature does not match";

let servers;
let installer;

before(async () => {
  resetApplications();
  servers = await Servers.start({ rate: "4m" });
  // One byte of the genuine archive changed; the description's digest is the changed archive's.
  const replaced = Buffer.from(readFileSync(servers.archivePath()));
  replaced[Math.floor(replaced.length / 2)] ^= 0x01;
  servers.serveArchive(replaced);
  servers.writeLatest({ sha512: createHash("sha512").update(replaced).digest("base64") });
  assert.ok(servers.release().signature, "the built release carries no signature");
  installer = await Installer.launch("replaced-archive");
});

after(async () => {
  await installer?.stop();
  await servers?.stop();
});

test("a replaced archive with a matching digest and the old signature ends at verify_file, nothing placed", async () => {
  await installer.waitText(text("install"));
  await installer.click(text("install"));
  assert.match(await dialogMessage(installer, text("install_faild")), new RegExp(text("hint_error_step_verify_file").replace(/\./g, "\\.")));
  await installer.screenshot("replaced-archive-error");

  await waitFor("InstallFail", () => servers.events().some((r) => r.json.event === "InstallFail"));
  const fail = findEvent(servers.events(), "InstallFail");
  assert.equal(fail.setp, "verify_file");
  assert.equal(fail.error, REFUSAL);
  const failureLogs = () => servers.records().filter((r) => r.server === "feedback" && r.path === "/feedback/software/");
  await waitFor("the failure log", () => failureLogs().length === 1);
  assert.ok(failureLogs()[0].form.file.includes(`InstallError {step: verify_file, message: ${REFUSAL}}`));

  assert.ok(!existsSync(SYSTEM_BUNDLE), "the replaced archive was placed in /Applications");
  assert.ok(!existsSync(installer.userBundle()), "the replaced archive was placed in the user's Applications");
  const left = existsSync(installer.workFolder()) ? readdirSync(installer.workFolder()) : [];
  assert.deepEqual(left.filter((name) => name.endsWith(".zip")), [], `the refused archive was kept: ${left.map((n) => path.join(installer.workFolder(), n))}`);
});

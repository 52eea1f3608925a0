// The page runs only its own code: through a whole installation it needs nothing its
// Content-Security-Policy refuses, and code or content put into it afterwards (an inline script,
// eval, an event handler attribute, a picture or a request to another origin) is refused, each with a
// securitypolicyviolation event.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { checkPlacedBundle, resetApplications, text } from "./lib/checks.mjs";
import { Installer, SYSTEM_BUNDLE } from "./lib/installer.mjs";
import { PORTS, Servers } from "./lib/servers.mjs";
import { waitFor } from "./lib/webdriver.mjs";

let servers;
let installer;

before(async () => {
  resetApplications();
  servers = await Servers.start({ rate: "4m" });
  installer = await Installer.launch("page-policy");
});

after(async () => {
  await installer?.stop();
  await servers?.stop();
});

const violations = () => installer.session.execute("return window.__violations");

const other = `http://127.0.0.1:${PORTS.update}`;
const injected = [
  {
    what: "an inline script",
    directive: /^script-src/,
    inject: "const s = document.createElement('script'); s.textContent = 'window.__ran.push(\"inline\")'; document.head.append(s);",
  },
  { what: "eval", directive: /^script-src/, inject: "try { eval('window.__ran.push(\"eval\")'); } catch (e) {}" },
  { what: "new Function", directive: /^script-src/, inject: "try { new Function('window.__ran.push(\"function\")')(); } catch (e) {}" },
  {
    what: "an event handler attribute",
    directive: /^script-src/,
    inject: "const b = document.createElement('button'); b.setAttribute('onclick', 'window.__ran.push(\"handler\")'); document.body.append(b); b.click(); b.remove();",
  },
  { what: "a picture from another origin", directive: /^img-src/, inject: `new Image().src = "${other}/picture.png";` },
  { what: "a request to another origin", directive: /^connect-src/, inject: `fetch("${other}/latest-mac.yml").catch(() => {});` },
];

test("a whole installation needs nothing the policy refuses; code put in afterwards is refused", async () => {
  await installer.waitText(text("install"));
  const policy = await installer.session.execute(
    "return document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]')?.content ?? null",
  );
  assert.match(policy ?? "", /^default-src 'none'; script-src 'self' 'sha256-/);
  await installer.session.execute(
    "window.__violations = []; window.__ran = [];" +
      "document.addEventListener('securitypolicyviolation', (e) => window.__violations.push({directive: e.violatedDirective, blocked: e.blockedURI}));",
  );

  await installer.click(text("install"));
  await installer.waitText(text("start_now"), { timeout: 60000 });
  checkPlacedBundle(SYSTEM_BUNDLE);
  assert.deepEqual(await violations(), [], "the installation met the policy");

  for (const [index, { what, directive, inject }] of injected.entries()) {
    await installer.session.execute(inject);
    const seen = await waitFor(`the violation of ${what}`, async () => (await violations()).length > index && (await violations()));
    assert.match(seen[index].directive, directive, `${what}: ${JSON.stringify(seen[index])}`);
  }
  assert.deepEqual(await installer.session.execute("return window.__ran"), [], "no injected code ran");
  assert.equal((await violations()).length, injected.length);
  await installer.screenshot("after-injections");
});

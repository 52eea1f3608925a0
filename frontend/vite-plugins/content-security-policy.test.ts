import { createHash } from "node:crypto";
import { describe, expect, test } from "vitest";
import { contentSecurityPolicy, scriptsOutsidePolicy, withContentSecurityPolicy } from "./content-security-policy";

const page = (body: string) => `<!doctype html>\n<html>\n  <head>\n    <meta charset="UTF-8" />\n  </head>\n  <body>${body}</body>\n</html>`;
const sha256 = (text: string) => `'sha256-${createHash("sha256").update(text, "utf8").digest("base64")}'`;
const directive = (policy: string, name: string) =>
  policy.split("; ").find((d) => d.split(" ")[0] === name)?.split(" ").slice(1);

describe("the built page's Content-Security-Policy", () => {
  test("allows exactly the scripts that run inline, by hash, and nothing evaluated", () => {
    const html = page(
      `<script>first()</script><script type="module">second()</script>` +
        `<script type="application/json" id="data">{"a":"<\\u003c"}</script><script type="module" src="/a.js"></script>` +
        `<script>first()</script><script>ünïcode()</script>`,
    );
    const scripts = directive(contentSecurityPolicy(html), "script-src");
    expect(scripts).toEqual(["'self'", sha256("first()"), sha256("second()"), sha256("ünïcode()")]);
    const policy = contentSecurityPolicy(html);
    expect(policy).not.toMatch(/unsafe-eval/);
    expect(directive(policy, "default-src")).toEqual(["'none'"]);
    for (const name of ["object-src", "base-uri", "form-action", "connect-src"]) expect(directive(policy, name)).toEqual(["'none'"]);
  });

  test("stands first in the head, before any script it governs", () => {
    const html = withContentSecurityPolicy(page("<script>a()</script>").replace("<head>", "<head>\n<script>early()</script>"));
    expect(html.indexOf('http-equiv="Content-Security-Policy"')).toBeLessThan(html.indexOf("<script>"));
    expect(scriptsOutsidePolicy(html)).toEqual([]);
  });

  test.each([
    ["a script changed after the policy was made", (html: string) => html.replace("a()", "b()"), ["b()"]],
    ["a script added after it", (html: string) => html.replace("</body>", "<script>c()</script></body>"), ["c()"]],
    ["a module script added after it", (html: string) => html.replace("</body>", '<script type="module">d()</script></body>'), ["d()"]],
    ["a data block added after it", (html: string) => html.replace("</body>", '<script type="application/json">{}</script></body>'), []],
    ["an external script added after it", (html: string) => html.replace("</body>", '<script src="/e.js"></script></body>'), []],
  ])("the gate finds %s", (_what, change, outside) => {
    const html = change(withContentSecurityPolicy(page("<script>a()</script>")));
    expect(scriptsOutsidePolicy(html)).toEqual(outside);
  });

  test("the gate refuses a page without a policy, and a policy is never made twice", () => {
    expect(() => scriptsOutsidePolicy(page("<script>a()</script>"))).toThrow(/no Content-Security-Policy/);
    expect(() => withContentSecurityPolicy(withContentSecurityPolicy(page("")))).toThrow(/already/);
  });
});

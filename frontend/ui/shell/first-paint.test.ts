// @vitest-environment jsdom
// The first-paint script against a small prerendered page whose controls nothing answers yet (the
// application's script has not run): clicks on them do nothing then, and each is made again, in
// order, once the application says React has the page.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PRERENDERED_ID, ROOT_ID, TAKEN_OVER_EVENT } from "./prerendered";

const MARKUP =
  '<button id="install">Install</button>' +
  '<label id="agreement"><input id="agreed" type="checkbox" checked>I agree to the <a id="terms" href="#terms">terms</a></label>' +
  '<button id="language" role="combobox">English</button>' +
  '<p id="plain">text</p>';

/** Loads the page with its markup for "en" and runs the first-paint script on it. */
async function loadPage(): Promise<HTMLElement> {
  document.body.innerHTML =
    `<div id="${ROOT_ID}"></div>` +
    `<script id="${PRERENDERED_ID}" type="application/json">${JSON.stringify({ markups: { en: MARKUP }, scripts: [] })}</script>`;
  vi.resetModules();
  await import("./first-paint");
  return document.getElementById(ROOT_ID)!;
}

/** What the application's handlers saw, as React would attach them once it has the page. */
function attachApplication(): string[] {
  const seen: string[] = [];
  for (const id of ["install", "agreement", "terms", "language", "plain"])
    document.getElementById(id)!.addEventListener("click", (event) => {
      if (event.currentTarget === event.target || id !== "agreement") seen.push(id);
    });
  return seen;
}

const click = (id: string) => document.getElementById(id)!.click();
const settle = () => new Promise((resolve) => setTimeout(resolve, 20));

beforeEach(() => {
  localStorage.clear();
  Object.defineProperty(navigator, "language", { value: "en-US", configurable: true });
});

afterEach(() => {
  document.body.innerHTML = "";
});

describe("clicks before the application has the prerendered page", () => {
  const cases: { name: string; clicks: string[]; seen: string[] }[] = [
    { name: "a click on Install is made again", clicks: ["install"], seen: ["install"] },
    { name: "clicks on two controls are made again in their order", clicks: ["language", "install"], seen: ["language", "install"] },
    { name: "a click on a link inside the agreement's label is the link's alone", clicks: ["terms"], seen: ["terms"] },
    { name: "a click on no control is not kept", clicks: ["plain"], seen: [] },
  ];
  for (const c of cases) {
    it(c.name, async () => {
      await loadPage();
      for (const id of c.clicks) click(id);
      const seen = attachApplication();
      await settle();
      expect(seen, "nothing acts before the application has the page").toEqual([]);
      document.getElementById(ROOT_ID)!.dispatchEvent(new Event(TAKEN_OVER_EVENT));
      await settle();
      expect(seen).toEqual(c.seen);
    });
  }

  it("the inert markup does not act itself: the agreement's box stays ticked until the click is made again", async () => {
    await loadPage();
    const agreed = document.getElementById("agreed") as HTMLInputElement;
    click("agreement");
    expect(agreed.checked).toBe(true);
    document.getElementById(ROOT_ID)!.dispatchEvent(new Event(TAKEN_OVER_EVENT));
    await settle();
    expect(agreed.checked).toBe(false);
  });

  it("clicks after the application has the page are its own, not kept", async () => {
    const root = await loadPage();
    const seen = attachApplication();
    root.dispatchEvent(new Event(TAKEN_OVER_EVENT));
    click("install");
    await settle();
    expect(seen).toEqual(["install"]);
  });
});

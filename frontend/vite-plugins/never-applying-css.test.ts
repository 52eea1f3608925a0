import postcss from "postcss";
import { expect, it } from "vitest";
import { dropNeverApplyingRules } from "./never-applying-css";

// The blue scale is loaded; crimson is not.
const SCALES = ":root{--blue-1:#fbfdff;--blue-2:#f4faff}";

it.each([
  ["drops a media block for wider windows", "@media (width>=768px){.a{b:1}}", ""],
  ["drops the min-width spelling too", "@media (min-width: 1024px){.a{b:1}}", ""],
  ["keeps a media block the window meets", "@media (width>=520px){.a{b:1}}", "@media (width>=520px){.a{b:1}}"],
  ["keeps a block for exactly the window's width", "@media (width>=600px){.a{b:1}}", "@media (width>=600px){.a{b:1}}"],
  ["keeps queries with more conditions", "@media (width>=768px) and (hover:hover){.a{b:1}}", "@media (width>=768px) and (hover:hover){.a{b:1}}"],
  ["keeps other media", "@media (hover:hover){.a{b:1}}", "@media (hover:hover){.a{b:1}}"],
  ["drops the mapping of a colour that is not loaded", "[data-accent-color=crimson]{--accent-1:var(--crimson-1)}", ""],
  ["keeps the mapping of a loaded colour", "[data-accent-color=blue]{--accent-1:var(--blue-1)}", "[data-accent-color=blue]{--accent-1:var(--blue-1)}"],
  ["keeps only the loaded colours of a list", "[data-gray-color=crimson],[data-accent-color='blue'] .x{a:1}", "[data-accent-color='blue'] .x{a:1}"],
  ["drops a colour mapping inside a media block, and the block with it", "@media (hover:hover){[data-accent-color=crimson]{a:1}}", ""],
])("%s", (_, css, expected) => {
  const root = postcss.parse(SCALES + css);
  dropNeverApplyingRules(root, 600);
  expect(root.toResult().css.replace(SCALES, "").replace(/\s+/g, " ").trim()).toBe(expected);
});

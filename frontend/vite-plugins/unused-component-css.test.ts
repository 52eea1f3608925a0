import postcss from "postcss";
import { describe, expect, it } from "vitest";
import { dropUnusedComponentRules } from "./unused-component-css";

function prune(css: string): string {
  const root = postcss.parse(css);
  dropUnusedComponentRules(root, new Set(["rt-Button", "rt-BaseButton"]));
  return root.toResult().css.replace(/\s+/g, " ").trim();
}

describe("dropUnusedComponentRules", () => {
  it.each([
    ["keeps a used component", ".rt-Button{a:1}", ".rt-Button{a:1}"],
    ["drops an unused component", ".rt-Slider{a:1}", ""],
    ["keeps only the used selectors of a list", ".rt-Slider,.rt-BaseButton{a:1}", ".rt-BaseButton{a:1}"],
    ["drops a used component inside an unused one", ".rt-Slider .rt-Button{a:1}", ""],
    ["keeps rules without component classes", ":root,.radix-themes{--x:1}.rt-r-size-2{b:1}", ":root,.radix-themes{--x:1}.rt-r-size-2{b:1}"],
    ["keeps a :not() of an unused component", ".rt-Button:not(.rt-Slider){a:1}", ".rt-Button:not(.rt-Slider){a:1}"],
    ["keeps a :where() list naming an unused component", ".rt-Button:where(.rt-Slider,.x){a:1}", ".rt-Button:where(.rt-Slider,.x){a:1}"],
    ["drops media blocks left empty", "@media (hover:hover){.rt-Slider{a:1}}.x{b:1}", ".x{b:1}"],
    ["keeps keyframes", "@keyframes rt-fade{from{opacity:0}to{opacity:1}}", "@keyframes rt-fade{from{opacity:0}to{opacity:1}}"],
  ])("%s", (_, css, expected) => {
    expect(prune(css)).toBe(expected);
  });
});

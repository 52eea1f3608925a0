import { describe, expect, it } from "vitest";
import { settings } from "./settings";

describe("the page's settings", () => {
  it("never carry the release keys, which are the host's alone", () => {
    expect(Object.keys(settings)).not.toContain("release_public_keys");
    expect(JSON.stringify(settings)).not.toMatch(/release/i);
  });
});

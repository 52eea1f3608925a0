import { describe, expect, it } from "vitest";
import { runHostStartupScript } from "../tests/support/host-startup-script.mjs";
import { defineFakePlatform } from "./fake";
import { platform, type PlatformGlobals } from "./platform";

const choices = (globals: PlatformGlobals) => {
  const { os, arch, byOs, byArch } = platform(globals);
  return { os, arch, byOs: byOs("w", "m"), byArch: byArch("x", "a") };
};

describe("platform values", () => {
  it("reads what the host's start-up script defines", () => {
    const globals: PlatformGlobals = {};
    runHostStartupScript(globals);
    expect(choices(globals)).toEqual({ os: "mac", arch: "x64", byOs: "m", byArch: "x" });
  });

  it("the fake host defines the same values as the real one", () => {
    const real: PlatformGlobals = {};
    const fake: PlatformGlobals = {};
    runHostStartupScript(real);
    defineFakePlatform({}, fake);
    expect(choices(fake)).toEqual(choices(real));
  });

  it("follows another platform the host names", () => {
    const globals: PlatformGlobals = {};
    defineFakePlatform({ os: "win", arch: "arm64" }, globals);
    expect(choices(globals)).toEqual({ os: "win", arch: "arm64", byOs: "w", byArch: "a" });
  });

  it.each([
    ["no values at all", {}, "platform value window.os must be one of win, mac, but it is not defined"],
    ["an unknown system", { os: "linux" }, 'window.os must be one of win, mac, but it is "linux"'],
    ["no architecture", { os: "mac" }, "window.arch must be one of x64, arm64, but it is not defined"],
    ["no byOs", { os: "mac", arch: "x64" }, "window.byOs must be a function (win, mac), but it is not defined"],
    ["byArch not a function", { os: "mac", arch: "x64", byOs: () => 0, byArch: 1 }, "window.byArch must be a function (x64, arm64), but it is number"],
  ])("fails clearly with %s", (_, globals, text) => {
    expect(() => platform(globals)).toThrow(text);
    expect(() => platform(globals)).toThrow("the host defines it in its start-up script before any page script");
  });
});

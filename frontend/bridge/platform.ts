// The platform values: four globals that the host's start-up script defines
// before any page script runs. The page chooses every platform-specific value through them, and reads
// them only here; they are deliberately not declared on `Window`, so a direct read elsewhere does not
// type-check.

export type Os = "win" | "mac";
export type Arch = "x64" | "arm64";

/** The platform the host says the page runs on. */
export interface Platform {
  readonly os: Os;
  readonly arch: Arch;
  /** The value for this operating system: `win` on Windows, `mac` on macOS. */
  byOs<T>(win: T, mac: T): T;
  /** The value for this processor architecture. */
  byArch<T>(x64: T, arm64: T): T;
}

/** Where the host puts the values: the page's global object (`window`). */
export interface PlatformGlobals {
  os?: unknown;
  arch?: unknown;
  byOs?: unknown;
  byArch?: unknown;
}

const OS_VALUES: readonly Os[] = ["win", "mac"];
const ARCH_VALUES: readonly Arch[] = ["x64", "arm64"];

type Chooser = <T>(first: T, second: T) => T;

function notAsTheHostDefinesIt(name: keyof PlatformGlobals, value: unknown, expected: string): Error {
  const found = value === undefined ? "it is not defined" : `it is ${typeof value === "string" ? JSON.stringify(value) : typeof value}`;
  return new Error(
    `platform value window.${name} must be ${expected}, but ${found}: the host defines it in its start-up script before any page script`,
  );
}

/**
 * The platform values as the host defined them, read afresh on each call. Fails with an error that
 * names the value when the host did not define one of them as its start-up script does.
 */
export function platform(globals: PlatformGlobals = globalThis as PlatformGlobals): Platform {
  const { os, arch, byOs, byArch } = globals;
  if (!OS_VALUES.includes(os as Os)) throw notAsTheHostDefinesIt("os", os, `one of ${OS_VALUES.join(", ")}`);
  if (!ARCH_VALUES.includes(arch as Arch)) throw notAsTheHostDefinesIt("arch", arch, `one of ${ARCH_VALUES.join(", ")}`);
  if (typeof byOs !== "function") throw notAsTheHostDefinesIt("byOs", byOs, "a function (win, mac)");
  if (typeof byArch !== "function") throw notAsTheHostDefinesIt("byArch", byArch, "a function (x64, arm64)");
  const chooseOs = byOs as Chooser;
  const chooseArch = byArch as Chooser;
  return {
    os: os as Os,
    arch: arch as Arch,
    byOs: (win, mac) => chooseOs(win, mac),
    byArch: (x64, arm64) => chooseArch(x64, arm64),
  };
}

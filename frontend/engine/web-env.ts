// The web view's own facilities that the engine and telemetry read, reached in one place so that
// code also runs where one of them is missing (tests in Node).

/** The web view's user-agent text, or "" where there is none. */
export function userAgent(): string {
  return typeof navigator === "undefined" ? "" : navigator.userAgent;
}

/** The web view's local storage, or undefined where there is none. */
export function localStore(): Storage | undefined {
  return typeof localStorage === "undefined" ? undefined : localStorage;
}

/** A random unsigned 32-bit integer from the cryptographic random source. */
export function randomUint32(): number {
  return crypto.getRandomValues(new Uint32Array(1))[0];
}

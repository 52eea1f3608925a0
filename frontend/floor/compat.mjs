// Whether a feature of MDN's browser-compat-data is there on every browser of a floor. Behind a flag,
// under a prefix or another name, of unknown version, or added "≤ X" with X above the floor, a
// feature is missing. One there but "partly implemented" is there: it has its name and works apart
// from the data's note (the URL constructor of Safari 13 refuses an undefined base, for one), and
// deleting it would fail the page for using what the floor has.
import bcd from "@mdn/browser-compat-data" with { type: "json" };
import { floorBrowsers } from "./browsers.mjs";

// browserslist's names → the data's.
const DATA_NAMES = { safari: "safari", ios_saf: "safari_ios", chrome: "chrome", edge: "edge", firefox: "firefox", opera: "opera" };

export { bcd };

/** The floor's browsers as the data names them: [{ browser: "safari", version: "13" }]. */
export function floorReleases(floor) {
  return floorBrowsers(floor).map((entry) => {
    const [name, version] = entry.split(" ");
    if (!DATA_NAMES[name]) throw new Error(`no compatibility data for the browser "${entry}" of the ${floor} floor`);
    return { browser: DATA_NAMES[name], version: version.split("-")[0] };
  });
}

/** Compares release numbers ("13" < "13.1" < "14"). */
function compareVersions(a, b) {
  const x = a.split(".").map(Number);
  const y = b.split(".").map(Number);
  for (let i = 0; i < Math.max(x.length, y.length); i++) {
    const difference = (x[i] ?? 0) - (y[i] ?? 0);
    if (difference) return difference;
  }
  return 0;
}

/** A version the statement names for sure ("13", or "12.1" from "≤12.1"), or undefined. */
function knownVersion(value) {
  if (typeof value !== "string" || value === "preview") return undefined;
  return value.replace(/^≤/, "");
}

function statementSupports(statement, version) {
  if (statement.flags || statement.prefix || statement.alternative_name) return false;
  const added = knownVersion(statement.version_added);
  if (added === undefined || compareVersions(added, version) > 0) return false;
  if (statement.version_removed === undefined || statement.version_removed === false) return true;
  const removed = knownVersion(statement.version_removed);
  // "≤ X" removed: it may have gone at any release up to X.
  return removed !== undefined && !statement.version_removed.startsWith("≤") && compareVersions(removed, version) > 0;
}

/** Whether `compat` (a feature's __compat) is plainly supported by every release of `releases`. */
export function supportedBy(compat, releases) {
  return releases.every(({ browser, version }) => {
    const support = compat?.support?.[browser];
    return [support ?? []].flat().some((statement) => statementSupports(statement, version));
  });
}

/** Whether every release of `releases` has `compat` under the given prefix ("-webkit-"). */
export function supportedWithPrefix(compat, prefix, releases) {
  return releases.every(({ browser, version }) =>
    [compat?.support?.[browser] ?? []].flat().some((statement) => statement.prefix === prefix && statementSupports({ ...statement, prefix: undefined }, version)),
  );
}

/** The __compat of a dotted path ("javascript.operators.optional_chaining"); throws for a path the data lacks. */
export function compatAt(path) {
  const compat = path.split(".").reduce((node, key) => node?.[key], bcd)?.__compat;
  if (!compat) throw new Error(`browser-compat-data has no feature ${path}`);
  return compat;
}

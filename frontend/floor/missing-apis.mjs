// The JavaScript built-ins and Web APIs that the oldest browser of the "scripts" floor lacks, from
// MDN's browser-compat-data, as a list the page can act on: remove-missing-apis.mjs deletes each one
// before any page script runs, so that a page (or a dependency of it) that calls one fails its tests.
// Only the topmost missing feature of a branch is listed: deleting it takes its members along.
import { bcd, floorReleases, supportedBy } from "./compat.mjs";

/**
 * Every missing feature as [owner, name]: owner is the dotted path from the global object ("" for a
 * global, "Array", "Intl.Locale"), name the property ("at"), or "on<type>" for an event of that type.
 * Features that are no property of the owner (a parameter, a behaviour, syntax) are listed too; the
 * page finds no such property and reports them as not removable.
 */
export function missingApis(floor = "scripts") {
  const releases = floorReleases(floor);
  const missing = [];
  const visit = (node, owner) => {
    for (const [key, child] of Object.entries(node)) {
      if (key === "__compat") continue;
      if (!supportedBy(child.__compat, releases)) {
        missing.push([owner.join("."), key.endsWith("_event") ? `on${key.slice(0, -"_event".length)}` : key]);
      } else {
        visit(child, [...owner, key]);
      }
    }
  };
  // api.Crypto.randomUUID: member randomUUID of Crypto; javascript.builtins.Object.hasOwn likewise.
  visit(bcd.api, []);
  visit(bcd.javascript.builtins, []);
  return missing;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  for (const [owner, name] of missingApis()) console.log(owner ? `${owner}.${name}` : name);
}

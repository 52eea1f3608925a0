// Runs in the page before any of its scripts (passed whole to the browser, so it refers to nothing
// outside itself): deletes every feature of `missing` (from missing-apis.mjs) that this browser has,
// so the page meets the built-ins and Web APIs of the floor's oldest browser. Returns what it did,
// for the report. A constructor the floor lacks on an interface it has (EventTarget) is replaced
// by one that throws, keeping the prototype, so `instanceof` still works and `new` fails as there.
// What deleting cannot take away: syntax (the syntax gate's job), arguments and options of a
// function that is there, behaviour (an event the browser fires), and properties the browser made
// non-configurable (reported as `kept`).
export function removeMissingApis(missing) {
  const global = globalThis;
  const report = { removed: [], kept: [], absent: 0 };
  const ownerAt = (path) => (path ? path.split(".").reduce((object, key) => (object == null ? undefined : object[key]), global) : global);
  // Members first, then the objects that hold them: deleting Iterator would hide Iterator.prototype.map.
  const ordered = [...missing].sort(([a], [b]) => b.split(".").length - a.split(".").length || (b ? 1 : 0) - (a ? 1 : 0));
  for (const [ownerPath, feature] of ordered) {
    const owner = ownerAt(ownerPath);
    if (owner === null || (typeof owner !== "object" && typeof owner !== "function")) {
      report.absent += 1;
      continue;
    }
    const symbol = /^@@(\w+)$/.exec(feature);
    const name = symbol ? Symbol[symbol[1]] : feature.replace(/_static$/, "");
    const label = `${ownerPath ? `${ownerPath}.` : ""}${feature}`;
    if (typeof owner === "function" && ownerPath.split(".").pop() === name) {
      // The interface is there, its constructor is not.
      const holder = ownerAt(ownerPath.split(".").slice(0, -1).join("."));
      const key = ownerPath.split(".").pop();
      const stand = function () {
        throw new TypeError(`Illegal constructor: ${key}`);
      };
      stand.prototype = owner.prototype;
      Object.setPrototypeOf(stand, Object.getPrototypeOf(owner));
      for (const own of Reflect.ownKeys(owner)) {
        if (!["length", "name", "prototype"].includes(own)) Object.defineProperty(stand, own, Object.getOwnPropertyDescriptor(owner, own));
      }
      const descriptor = Object.getOwnPropertyDescriptor(holder, key);
      if (descriptor && descriptor.configurable) {
        Object.defineProperty(holder, key, { ...descriptor, value: stand });
        report.removed.push(`${label} (constructor)`);
      } else report.kept.push(label);
      continue;
    }
    const holders = [owner.prototype, owner];
    // The members of the global object's own interface (Window) sit on the global object itself.
    if (typeof owner === "function" && owner.prototype && global instanceof owner) holders.push(global);
    let found = false;
    for (const holder of holders) {
      if ((typeof holder !== "object" && typeof holder !== "function") || holder === null) continue;
      if (!Object.prototype.hasOwnProperty.call(holder, name)) continue;
      found = true;
      if (Reflect.deleteProperty(holder, name)) report.removed.push(label);
      else report.kept.push(label);
    }
    if (!found) report.absent += 1;
  }
  return report;
}

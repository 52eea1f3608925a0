// Gate: the built stylesheet against the page's floors, from the same browserslist entries and
// caniuse's data (through doiuse). Every feature the "styles" floor (Safari 14, what the page is
// designed for) lacks must degrade harmlessly, and every further one that the "scripts" floor
// (Safari 13, which must still be usable: every control drawn and reachable) lacks must be a loss
// named below. Anything else fails, so a new stylesheet or UI-kit version is looked at before it
// ships. Single properties are also looked up in browser-compat-data (caniuse lacks many); those the
// floors know only as -webkit-… must have that twin beside them (the build adds it from cssTarget),
// and color-mix() must stay inside @supports. Usage: node check-styles.mjs <built page folder>
import doiuse from "doiuse";
import postcss from "postcss";
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { floorBrowsers } from "./browsers.mjs";
import { bcd, floorReleases, supportedBy, supportedWithPrefix } from "./compat.mjs";

// caniuse feature → why its absence on the styles floor does no harm.
const DEGRADES_HARMLESSLY = {
  "css-focus-visible": "the UI kit's keyboard focus rings (Safari 15.4); without them focus shows as the system draws it",
  "css-has": "only in the UI kit's root-theme and scroll-area refinements and inside @supports selector(:has(*))",
  "css-color-function": "display-p3 colours, only inside @supports (color: color(display-p3 …)); the sRGB values stand before them",
  "viewport-unit-variants": "100dvh, inside @supports and after 100vh",
  "flexbox-gap": "the few pixels between a flex row's items (Safari 14.1): the brand mark and name, the box and text of the agreement, sit closer",
  "css-overscroll-behavior": "scroll chaining of the UI kit's scroll areas; the window's page does not scroll",
  "css-touch-action": "touch gestures; a Mac has none on a web view",
  "text-size-adjust": "font inflation on phones",
  "css-marker-pseudo": "list markers of <details>, which the page does not use",
  "css-text-indent": "caniuse's note is about each-line/hanging, which the stylesheet does not use",
  "css-logical-props": "text-align: start is supported; caniuse's note is about the block/inline properties the stylesheet does not use",
  "intrinsic-width": "width: stretch follows -webkit-fill-available, which Safari has",
  "css-overflow": "caniuse's note is about two-value overflow and clip, which the stylesheet does not use",
  "css-gradients": "caniuse's note is about interpolation hints, which the stylesheet does not use",
  "css-appearance": "the unprefixed name; the -webkit- one stands beside it",
  "background-clip-text": "the UI kit's autofill colour fix, inside @supports selector(:has(*))",
  "property text-size-adjust": "font inflation on phones",
  "property overscroll-behavior-x": "scroll chaining of the UI kit's scroll areas; the window's page does not scroll",
  "property -webkit-tap-highlight-color": "the flash of a tapped link on phones",
  "property scroll-margin": "the margin the UI kit keeps when it scrolls an item of a list into view",
};

// caniuse feature → what Safari 13 (below the styles floor) loses; the page stays usable.
const LOST_BELOW_THE_STYLES_FLOOR = {
  "css-matches-pseudo":
    ":is() and :where() (Safari 14): every rule of the UI kit written with them is dropped — its colours, radii and " +
    "the look of its controls; the page's own rules stand, and the controls are drawn by the system, each visible and reachable",
  "css-math-functions": "clamp() (Safari 13.1) in the UI kit's sizes; those declarations fall back to the property's default",
};

/** Every color-mix() value must sit inside @supports (color: color-mix(…)), where the floors skip it. */
function colorMixOutsideSupports(root) {
  const outside = [];
  root.walkDecls((declaration) => {
    if (!/color-mix\(/.test(declaration.value)) return;
    for (let node = declaration.parent; node; node = node.parent) {
      if (node.type === "atrule" && node.name === "supports" && /color-mix\(/.test(node.params)) return;
    }
    outside.push(`${declaration.parent.selector ?? ""} { ${declaration} }`);
  });
  return outside;
}

/**
 * The properties of style rules that a floor lacks, by browser-compat-data (caniuse, which doiuse
 * reads, has no entry for many single properties): "property NAME" → an example, and the properties
 * the floor has only as -webkit-… that stand without that twin in their rule.
 */
function propertiesLacked(root, floor) {
  const releases = floorReleases(floor);
  const lacked = new Map();
  const unprefixed = [];
  root.walkDecls((declaration) => {
    if (declaration.parent.type !== "rule" || declaration.prop.startsWith("--")) return;
    const compat = bcd.css.properties[declaration.prop]?.__compat;
    if (!compat || supportedBy(compat, releases)) return;
    const example = `${declaration.parent.selector} { ${declaration} }`;
    if (!supportedWithPrefix(compat, "-webkit-", releases)) {
      if (!lacked.has(`property ${declaration.prop}`)) lacked.set(`property ${declaration.prop}`, example);
      return;
    }
    const twin = `-webkit-${declaration.prop}`;
    if (!declaration.parent.nodes.some((node) => node.type === "decl" && node.prop === twin)) unprefixed.push(`${example} without ${twin}`);
  });
  return { lacked, unprefixed };
}

async function featuresLacked(root, browsers) {
  const found = new Map();
  await postcss([
    doiuse({
      browsers,
      onFeatureUsage: ({ feature, usage }) => {
        if (!found.has(feature)) found.set(feature, String(usage).slice(0, 160));
      },
    }),
  ]).process(root, { from: undefined });
  return found;
}

const dir = process.argv[2];
if (!dir) {
  console.error("usage: check-styles.mjs <built page folder>");
  process.exit(2);
}
const sheets = readdirSync(join(dir, "assets")).filter((name) => name.endsWith(".css"));
const failures = [];
if (sheets.length === 0) failures.push(`no stylesheet in ${dir}/assets`);
const styles = floorBrowsers("styles");
const oldest = floorBrowsers("scripts");
for (const sheet of sheets) {
  const root = postcss.parse(readFileSync(join(dir, "assets", sheet), "utf8"));
  for (const declaration of colorMixOutsideSupports(root)) failures.push(`${sheet}: color-mix() outside @supports: ${declaration}`);
  const lackedBy = async (floor, browsers) => {
    const { lacked, unprefixed } = propertiesLacked(root, floor);
    for (const declaration of unprefixed) failures.push(`${sheet}: the ${floor} floor knows only the prefixed name: ${declaration}`);
    return new Map([...(await featuresLacked(root, browsers)), ...lacked]);
  };
  const onStyles = await lackedBy("styles", styles);
  for (const [feature, example] of onStyles) {
    if (!DEGRADES_HARMLESSLY[feature]) failures.push(`${sheet}: ${feature}, which ${styles.join(", ")} lacks, e.g. ${example}`);
  }
  for (const [feature, example] of await lackedBy("scripts", oldest)) {
    if (!onStyles.has(feature) && !LOST_BELOW_THE_STYLES_FLOOR[feature]) {
      failures.push(`${sheet}: ${feature}, which ${oldest.join(", ")} lacks, e.g. ${example}`);
    }
  }
}
for (const failure of failures) console.log(`FAIL ${failure}`);
console.log(
  failures.length
    ? `${failures.length} style feature(s) beyond the floors that nobody has judged harmless`
    : `${sheets.length} stylesheet(s) within the floors (${styles.join(", ")} as designed, ${oldest.join(", ")} usable)`,
);
process.exit(failures.length ? 1 : 0);

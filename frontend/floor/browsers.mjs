// The browsers the page is built for, written once in package.json's "browserslist": `scripts` is what
// every script of the page must parse and find, `styles` what its stylesheet is designed for. The
// build's targets and the gates in this folder all read them from here.
import browserslist from "browserslist";
import { fileURLToPath } from "node:url";

export const FRONTEND_DIR = fileURLToPath(new URL("..", import.meta.url));

/** The browsers of one floor ("scripts" or "styles"), as browserslist names them ("safari 13"). */
export function floorBrowsers(floor) {
  const queries = browserslist.findConfig(FRONTEND_DIR)?.[floor];
  // browserslist itself would fall back to its defaults for a missing entry, silently widening nothing.
  if (!queries) throw new Error(`frontend/package.json has no browserslist entry "${floor}"`);
  return browserslist(queries, { path: FRONTEND_DIR });
}

// browserslist's names → the build's (esbuild's, which Vite's transformer shares).
const BUILD_NAMES = { safari: "safari", ios_saf: "ios", chrome: "chrome", edge: "edge", firefox: "firefox", opera: "opera" };

/** The floor as the build's targets ("safari13"). A browser without a build name is an error, not dropped. */
export function buildTargets(floor) {
  return floorBrowsers(floor).map((entry) => {
    const [name, version] = entry.split(" ");
    if (!BUILD_NAMES[name]) throw new Error(`no build target for the browser "${entry}" of the ${floor} floor`);
    // A range of versions ("13.0-13.1") starts at its lowest.
    return `${BUILD_NAMES[name]}${version.split("-")[0]}`;
  });
}

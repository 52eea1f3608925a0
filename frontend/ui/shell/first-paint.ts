// Runs inline in the built page, before its first paint: puts the welcome screen prerendered in the
// language the application is going to choose into the root and shows it once its pictures are
// decoded, so that the first frame is the whole welcome screen; only after that frame are the
// application's scripts loaded, which take the markup over. Without markup for that language (a
// stored code the texts do not know) the root stays empty and the application starts at once.
//
// Until React has been handed the markup (some hundred milliseconds after the first frame on a slow
// machine), nothing in the page answers a click on it: such clicks are kept here, kept from the
// inert markup, and made again in order once the application says React has it.
import { chooseLanguage, declarePageLanguage, LANGUAGE_KEY } from "./language";
import {
  CONTROL_SELECTOR,
  PRERENDERED_ID,
  ROOT_ID,
  TAKEN_OVER_EVENT,
  WELCOME_SHOWN_MARK,
  type PrerenderedPage,
} from "./prerendered";

/** Even where no frame comes (a page out of sight draws none), the application starts after this. */
const START_AT_THE_LATEST_MS = 1000;

function startApplication(scripts: string[]): void {
  for (const source of scripts) {
    const script = document.createElement("script");
    script.type = "module";
    script.src = source;
    document.head.append(script);
  }
}

function afterFirstFrame(work: () => void): void {
  let done = false;
  const once = () => {
    if (!done) work();
    done = true;
  };
  requestAnimationFrame(() => {
    performance.mark?.(WELCOME_SHOWN_MARK);
    setTimeout(once, 0);
  });
  setTimeout(once, START_AT_THE_LATEST_MS);
}

/**
 * Keeps the clicks on the markup's controls until the application has taken it over, then clicks
 * the same controls again, each in its own task so that each click meets what the one before did.
 */
function keepEarlyClicks(root: HTMLElement): void {
  const kept: number[] = []; // each click as the index of its control among the root's controls
  const controls = () => [...root.querySelectorAll<HTMLElement>(CONTROL_SELECTOR)];
  const keep = (event: Event) => {
    const control = event.target instanceof Element ? event.target.closest<HTMLElement>(CONTROL_SELECTOR) : null;
    if (!control || !root.contains(control)) return;
    // The inert markup must not act on it itself (a label would tick its box, a link navigate).
    event.preventDefault();
    event.stopImmediatePropagation();
    kept.push(controls().indexOf(control));
  };
  root.addEventListener("click", keep, true);
  root.addEventListener(
    TAKEN_OVER_EVENT,
    () => {
      root.removeEventListener("click", keep, true);
      kept.forEach((index, order) => setTimeout(() => controls()[index]?.click(), order));
    },
    { once: true },
  );
}

/** Puts the prerendered markup in place; false when there is none for the language. */
function showPrerendered(root: HTMLElement, markups: Record<string, string>, shown: () => void): boolean {
  const language = chooseLanguage(localStorage.getItem(LANGUAGE_KEY), navigator.language);
  const markup: unknown = markups[language];
  if (typeof markup !== "string") return false;
  declarePageLanguage(language);
  root.style.visibility = "hidden";
  root.innerHTML = markup;
  keepEarlyClicks(root);
  const decoded = [...root.querySelectorAll("img")].map((picture) => picture.decode().catch(() => {}));
  void Promise.all(decoded).then(() => {
    root.style.removeProperty("visibility");
    shown();
  });
  return true;
}

const root = document.getElementById(ROOT_ID)!;
const source = document.getElementById(PRERENDERED_ID)!;
const { markups, scripts } = JSON.parse(source.textContent!) as PrerenderedPage;
source.remove();
let prerendered = false;
try {
  prerendered = showPrerendered(root, markups, () => afterFirstFrame(() => startApplication(scripts)));
} catch (error) {
  // The application draws the page itself.
  root.textContent = "";
  root.style.removeProperty("visibility");
  console.warn("prerendered page", error);
} finally {
  if (!prerendered) startApplication(scripts);
}

// Runs inline in the built page, before its first paint: puts the welcome screen prerendered in the
// language the application is going to choose into the root, and shows it once its pictures are
// decoded, so that the first frame is the whole welcome screen. Without markup for that language
// (a stored code the texts do not know) the root stays empty and the application draws it.
import { chooseLanguage, LANGUAGE_KEY } from "./language";
import { PRERENDERED_MARKUP_ID, ROOT_ID } from "./prerendered";

const root = document.getElementById(ROOT_ID);
const source = document.getElementById(PRERENDERED_MARKUP_ID);
if (root && source) {
  const markups = JSON.parse(source.textContent ?? "{}") as Record<string, unknown>;
  source.remove();
  const markup = markups[chooseLanguage(localStorage.getItem(LANGUAGE_KEY), navigator.language)];
  if (typeof markup === "string") {
    root.style.visibility = "hidden";
    root.innerHTML = markup;
    const decoded = [...root.querySelectorAll("img")].map((picture) => picture.decode().catch(() => {}));
    void Promise.all(decoded).then(() => root.style.removeProperty("visibility"));
  }
}

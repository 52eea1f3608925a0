// The welcome screen is prerendered at build time in every language and put into the page before
// its first paint (first-paint.ts); these name where things are in the built page.

/** The element the application draws into. */
export const ROOT_ID = "root";

/** The script element holding the prerendered markup: JSON, language code → markup of the root. */
export const PRERENDERED_MARKUP_ID = "prerendered-welcome";

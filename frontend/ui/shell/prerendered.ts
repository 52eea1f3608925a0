// The welcome screen is prerendered at build time in every language and put into the page before
// its first paint (first-paint.ts), which also starts the application's scripts after that paint.
// These name what the build hands to that script.

/** The element the application draws into. */
export const ROOT_ID = "root";

/** The script element holding the prerendered page as JSON. */
export const PRERENDERED_ID = "prerendered-welcome";

export interface PrerenderedPage {
  /** Language code → the markup of the root in that language. */
  markups: Record<string, string>;
  /** The application's module scripts, in page order. */
  scripts: string[];
}

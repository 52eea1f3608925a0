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

/** Performance mark of the frame that first shows the prerendered screen (read by scripts/bench). */
export const WELCOME_SHOWN_MARK = "welcome-shown";

/**
 * The event the application dispatches on the root once React answers every control of the page it
 * takes over, and the performance mark of that moment (read by scripts/bench); the first-paint
 * script then makes the clicks it kept until then.
 */
export const TAKEN_OVER_EVENT = "welcome-taken-over";

/** The controls of the prerendered page that answer a click. */
export const CONTROL_SELECTOR = "button, [role=combobox], a, input, label";

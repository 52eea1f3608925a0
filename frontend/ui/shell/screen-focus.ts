import { useEffect } from "react";

/**
 * Marks the element of a screen that takes the keyboard focus when the screen appears or a dialog
 * over it closes: its heading or its main control. Without it focus would fall to the page's body,
 * where a screen-reader or keyboard user is left with no place and no word of the new screen.
 */
export const SCREEN_FOCUS = { "data-screen-focus": "" } as const;

/** Puts the keyboard focus on the current screen's marked element; false when there is none. */
export function focusScreen(): boolean {
  const target = document.querySelector<HTMLElement>("[data-screen-focus]");
  target?.focus({ preventScroll: true });
  return target !== null && document.activeElement === target;
}

/** Focuses the screen's marked element once, when the screen appears. */
export function useFocusOnEntry(): void {
  useEffect(() => void focusScreen(), []);
}

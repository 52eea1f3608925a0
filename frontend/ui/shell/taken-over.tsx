import { useEffect } from "react";
import { ROOT_ID, TAKEN_OVER_EVENT } from "./prerendered";

/**
 * Draws nothing. Placed last in the innermost boundary of the screens, its effect runs once React
 * holds every control of the page it took over (a boundary of the prerendered page is taken over
 * after the page around it); it then tells the first-paint script, which acts on the clicks made on
 * the markup before, and marks the moment.
 */
export function TakenOver() {
  useEffect(() => {
    performance.mark?.(TAKEN_OVER_EVENT);
    document.getElementById(ROOT_ID)?.dispatchEvent(new Event(TAKEN_OVER_EVENT));
  }, []);
  return null;
}

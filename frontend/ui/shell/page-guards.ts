import { hasHost } from "../../bridge";
import { appWindow } from "../../bridge/window";

/** Attribute that marks an element whose bare background moves the window. */
export const DRAG_AREA = "data-drag-area";

/** No right-click menu and no dragging of pictures or text anywhere on the page. */
export function suppressContextMenuAndDrag(): void {
  document.addEventListener("contextmenu", (event) => event.preventDefault());
  document.addEventListener("dragstart", (event) => event.preventDefault());
}

/** What a press acts on rather than moving the window. */
const CONTROLS = "button, a, input, select, textarea, label, img, svg, [role]";

/**
 * True for a press on bare background inside a drag area: the area itself or any container in it
 * that shows no text of its own and is no control or picture (the side strips of a row, the gap
 * between two words, an empty spacer).
 */
export function isBareBackground(target: Element): boolean {
  if (!target.closest(`[${DRAG_AREA}]`) || target.closest(CONTROLS)) return false;
  return ![...target.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.textContent?.trim());
}

/**
 * The window has no title bar: a primary-button press on the bare background of a drag area (not on
 * a control or text inside it) moves the window.
 */
export function enableWindowDragAreas(): void {
  if (!hasHost()) return;
  document.addEventListener("mousedown", (event) => {
    if (event.button !== 0 || !(event.target instanceof Element) || !isBareBackground(event.target)) return;
    void appWindow.startDragging().catch((error) => console.warn("start dragging", error));
  });
}

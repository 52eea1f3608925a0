import { hasHost } from "../../bridge";
import { appWindow } from "../../bridge/window";

/** Attribute that marks an element whose bare background moves the window. */
export const DRAG_AREA = "data-drag-area";

/** No right-click menu and no dragging of pictures or text anywhere on the page. */
export function suppressContextMenuAndDrag(): void {
  document.addEventListener("contextmenu", (event) => event.preventDefault());
  document.addEventListener("dragstart", (event) => event.preventDefault());
}

/**
 * The window has no title bar: a primary-button press on the bare background of a drag area (not on
 * a control or text inside it) moves the window.
 */
export function enableWindowDragAreas(): void {
  if (!hasHost()) return;
  document.addEventListener("mousedown", (event) => {
    if (event.button !== 0 || !(event.target instanceof Element) || !event.target.hasAttribute(DRAG_AREA)) return;
    void appWindow.startDragging().catch((error) => console.warn("start dragging", error));
  });
}

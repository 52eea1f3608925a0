import { Facility, CLOSE_REQUESTED_EVENT } from "./facilities";
import { host, invoke } from "./host";

export interface CloseRequestedEvent {
  preventDefault(): void;
  readonly defaultPrevented: boolean;
}

export type CloseRequestHandler = (event: CloseRequestedEvent) => void | Promise<void>;

const handlers = new Set<CloseRequestHandler>();
let unlisten: (() => void) | undefined;
let beforeDestroy: () => Promise<void> = async () => {};

/**
 * Work a close request that passes waits for before the window goes (it should bound its own wait):
 * destroying the window ends the process and everything still under way in the page.
 */
export function setBeforeDestroy(work: () => Promise<void>): void {
  beforeDestroy = work;
}

async function runHandler(handler: CloseRequestHandler): Promise<void> {
  let prevented = false;
  const event: CloseRequestedEvent = {
    preventDefault: () => {
      prevented = true;
    },
    get defaultPrevented() {
      return prevented;
    },
  };
  await handler(event);
  // Each handler decides on its own; the first that lets the close through ends the window.
  if (prevented) return;
  await beforeDestroy().catch((error: unknown) => console.warn("before destroy", error));
  await invoke(Facility.windowDestroy);
}

function onCloseRequested_(): void {
  for (const handler of [...handlers]) void runHandler(handler).catch(() => {});
}

/**
 * Registers a close-request handler. While at least one is registered the host delivers close
 * requests to the page instead of closing; returns the unregister function.
 */
export async function onCloseRequested(handler: CloseRequestHandler): Promise<() => void> {
  const unregister = () => {
    handlers.delete(handler);
    if (handlers.size === 0 && unlisten) {
      unlisten();
      unlisten = undefined;
      void invoke(Facility.windowListenClose, { listening: false }).catch(() => {});
    }
  };
  handlers.add(handler);
  if (!unlisten) {
    unlisten = host().listen(CLOSE_REQUESTED_EVENT, onCloseRequested_);
    try {
      await invoke(Facility.windowListenClose, { listening: true });
    } catch (failure) {
      // The caller gets no unregister function, so nothing of this registration may stay behind.
      unregister();
      throw failure;
    }
  }
  return unregister;
}

/** Sizes and places in logical points (CSS pixels); the display's pixels are these times the scale factor. */
export interface LogicalSize {
  width: number;
  height: number;
}
/** From the top left of the primary display. */
export interface LogicalPosition {
  x: number;
  y: number;
}
export interface Monitor {
  /** The display's model or name; empty when the system names none. */
  name: string;
  position: LogicalPosition;
  size: LogicalSize;
  scale_factor: number;
}
export type Theme = "light" | "dark";

/** Every query answers null once the window is gone. */
const query = <T>(name: string) => () => invoke<T | null>(name);

/** The window "main" as the page controls it. */
export const appWindow = {
  /** Asks to close: goes through the close-request handlers like the system's close control. */
  close: () => invoke<null>(Facility.windowRequestClose),
  destroy: () => invoke<null>(Facility.windowDestroy),
  hide: () => invoke<null>(Facility.windowHide),
  show: () => invoke<null>(Facility.windowShow),
  setFocus: () => invoke<null>(Facility.windowSetFocus),
  unminimize: () => invoke<null>(Facility.windowUnminimize),
  startDragging: () => invoke<null>(Facility.windowStartDragging),
  toggleMaximize: () => invoke<null>(Facility.windowToggleMaximize),
  title: query<string>(Facility.windowTitle),
  innerSize: query<LogicalSize>(Facility.windowInnerSize),
  outerSize: query<LogicalSize>(Facility.windowOuterSize),
  innerPosition: query<LogicalPosition>(Facility.windowInnerPosition),
  outerPosition: query<LogicalPosition>(Facility.windowOuterPosition),
  scaleFactor: query<number>(Facility.windowScaleFactor),
  theme: query<Theme>(Facility.windowTheme),
  isVisible: query<boolean>(Facility.windowIsVisible),
  isFocused: query<boolean>(Facility.windowIsFocused),
  isMinimized: query<boolean>(Facility.windowIsMinimized),
  isMaximized: query<boolean>(Facility.windowIsMaximized),
  isFullscreen: query<boolean>(Facility.windowIsFullscreen),
  isResizable: query<boolean>(Facility.windowIsResizable),
  isDecorated: query<boolean>(Facility.windowIsDecorated),
  currentMonitor: query<Monitor>(Facility.windowCurrentMonitor),
  primaryMonitor: query<Monitor>(Facility.windowPrimaryMonitor),
  availableMonitors: query<Monitor[]>(Facility.windowAvailableMonitors),
  cursorPosition: query<LogicalPosition>(Facility.windowCursorPosition),
};

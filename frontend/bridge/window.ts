import { Facility, CLOSE_REQUESTED_EVENT } from "./facilities";
import { host, invoke } from "./host";

export interface CloseRequestedEvent {
  preventDefault(): void;
  readonly defaultPrevented: boolean;
}

export type CloseRequestHandler = (event: CloseRequestedEvent) => void | Promise<void>;

export interface CloseRequestsOptions {
  /**
   * Work a close request that passes waits for before the window goes (it should bound its own
   * wait): destroying the window ends the process and everything still under way in the page.
   */
  beforeDestroy?: () => Promise<void>;
}

/**
 * The window's close requests as the page decides them: while at least one handler is registered the
 * host delivers close requests to the page instead of closing. Each handler decides on its own; the
 * first that lets a close through ends the window, after the work the page asked to finish first.
 * One per page: the host has one close-request event and one switch for it.
 */
export class CloseRequests {
  private readonly handlers = new Set<CloseRequestHandler>();
  private unlisten: (() => void) | undefined;

  constructor(private readonly options: CloseRequestsOptions = {}) {}

  /** Registers a close-request handler; returns the unregister function. */
  async onCloseRequested(handler: CloseRequestHandler): Promise<() => void> {
    const unregister = () => {
      this.handlers.delete(handler);
      if (this.handlers.size === 0 && this.unlisten) {
        this.unlisten();
        this.unlisten = undefined;
        void invoke(Facility.windowListenClose, { listening: false }).catch(() => {});
      }
    };
    this.handlers.add(handler);
    if (!this.unlisten) {
      this.unlisten = host().listen(CLOSE_REQUESTED_EVENT, () => this.closeRequested());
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

  private closeRequested(): void {
    for (const handler of [...this.handlers]) void this.run(handler).catch(() => {});
  }

  private async run(handler: CloseRequestHandler): Promise<void> {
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
    if (prevented) return;
    const { beforeDestroy } = this.options;
    if (beforeDestroy) await beforeDestroy().catch((error: unknown) => console.warn("before destroy", error));
    await invoke(Facility.windowDestroy);
  }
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

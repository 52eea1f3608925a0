// ResizeObserver came with Safari 13.1; the web view of macOS 10.15.0–10.15.3 (Safari 13.0) lacks it,
// and the UI kit's controls measure themselves with it. Installed before any of them renders.
import { ResizeObserver as ResizeObserverPolyfill } from "@juggle/resize-observer";

if (typeof window.ResizeObserver !== "function") {
  window.ResizeObserver = ResizeObserverPolyfill as unknown as typeof window.ResizeObserver;
}

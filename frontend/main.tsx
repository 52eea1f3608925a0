// Entry point of the page: load-time set-up (by import order), then the start-up sequence.
// Fallbacks for what the oldest web view lacks come first.
import "./fallbacks/resize-observer";
import "./assets/styles";
import "./ui/shell/load";
import { ROOT_ID } from "./ui/shell/prerendered";
import { startUp } from "./ui/shell/start-up";

startUp(document.getElementById(ROOT_ID)!);

// Entry point of the page: load-time set-up (by import order), then the start-up sequence.
import "./assets/styles";
import "./ui/shell/load";
import { ROOT_ID } from "./ui/shell/prerendered";
import { startUp } from "./ui/shell/start-up";

startUp(document.getElementById(ROOT_ID)!);

// Entry point of the page: load-time set-up (by import order), then the start-up sequence.
import "@radix-ui/themes/tokens/base.css";
import "@radix-ui/themes/tokens/colors/blue.css";
import "@radix-ui/themes/tokens/colors/gray.css";
import "@radix-ui/themes/components.css";
import "./assets/installer.css";
import "./ui/shell/load";
import { startUp } from "./ui/shell/start-up";

startUp(document.getElementById("root")!);

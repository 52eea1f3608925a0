import { Facility } from "./facilities";
import { invoke } from "./host";

/** Puts plain text on the desktop's clipboard; the page cannot read it back. */
export const writeText = (text: string) => invoke<null>(Facility.clipboardWriteText, { text });

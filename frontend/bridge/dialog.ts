import { Facility } from "./facilities";
import { invoke } from "./host";

export interface MessageDialogOptions {
  title: string;
  message: string;
  kind?: "info" | "warning" | "error";
  /** Label of the accepting button, and of the cancelling one for a two-button dialog. */
  okLabel?: string;
  cancelLabel?: string;
}

/** Shows a modal native dialog; resolves true when the accepting button was chosen. */
export const messageDialog = (options: MessageDialogOptions) => invoke<boolean>(Facility.dialogMessage, { ...options });

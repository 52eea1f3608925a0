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
/** Two buttons, "Yes" and "No" unless labelled; resolves true for Yes. */
export const ask = (options: MessageDialogOptions) => invoke<boolean>(Facility.dialogAsk, { ...options });
/** Two buttons, "OK" and "Cancel" unless labelled; resolves true for OK. */
export const confirm = (options: MessageDialogOptions) => invoke<boolean>(Facility.dialogConfirm, { ...options });

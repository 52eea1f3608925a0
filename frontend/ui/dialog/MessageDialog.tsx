import { Button, Dialog } from "@radix-ui/themes";
import { useRef, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { focusScreen } from "../shell/screen-focus";

export interface DialogButton {
  label: string;
  /** Solid in the accent colour, or outlined in grey. */
  look: "solid" | "outline";
  action?: () => void;
}

export interface MessageDialogProps {
  open: boolean;
  title: string;
  message: string;
  icon: ReactNode;
  closeButton?: boolean;
  /** A dialog about a failure or a problem to settle: announced as an alert. */
  alert?: boolean;
  middleButton?: DialogButton;
  rightButton?: DialogButton;
  /** Receives every request to open or close; without it only the owner's open value counts. */
  onOpenChange?: (open: boolean) => void;
}

function FooterButton({ button, requestClose }: { button: DialogButton; requestClose: () => void }) {
  return (
    <Button
      size="2"
      variant={button.look}
      color={button.look === "outline" ? "gray" : undefined}
      className="message-dialog-button"
      onClick={() => {
        button.action?.();
        requestClose();
      }}
    >
      {button.label}
    </Button>
  );
}

/** The one modal dialog frame of the installer: title bar, icon and message, buttons at the bottom. */
export function MessageDialog(props: MessageDialogProps) {
  const { open, title, message, icon, closeButton, alert, middleButton, rightButton, onOpenChange } = props;
  const { t } = useTranslation();
  const requestClose = () => onOpenChange?.(false);
  // Focus goes back where it was when the dialog opened (another dialog's button, say), else to the
  // screen's own heading or main control; the library would look for a trigger, which these dialogs
  // do not have, and leave it nowhere.
  const focusBefore = useRef<Element | null>(null);
  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <Dialog.Content
        className="message-dialog"
        role={alert ? "alertdialog" : "dialog"}
        onOpenAutoFocus={() => (focusBefore.current = document.activeElement)}
        onCloseAutoFocus={(event) => {
          const before = focusBefore.current;
          event.preventDefault();
          if (before instanceof HTMLElement && before.isConnected && before !== document.body) {
            before.focus({ preventScroll: true });
            if (document.activeElement === before) return;
          }
          focusScreen();
        }}
        onPointerDownOutside={(event) => event.preventDefault()}
        onInteractOutside={(event) => event.preventDefault()}
      >
        <div className="message-dialog-title-bar">
          <Dialog.Title className="message-dialog-title">{title}</Dialog.Title>
          {closeButton && (
            <button type="button" className="message-dialog-close" aria-label={t("close")} onClick={requestClose}>
              <span aria-hidden="true">×</span>
            </button>
          )}
        </div>
        <div className="message-dialog-body">
          <div className="message-dialog-icon">{icon}</div>
          <Dialog.Description className="message-dialog-message">{message}</Dialog.Description>
        </div>
        <div className="message-dialog-footer">
          {middleButton && <FooterButton button={middleButton} requestClose={requestClose} />}
          {rightButton && <FooterButton button={rightButton} requestClose={requestClose} />}
        </div>
      </Dialog.Content>
    </Dialog.Root>
  );
}

import { Button, Dialog, TextField } from "@radix-ui/themes";
import { useEffect, useState } from "react";
import { UNKNOWN_USER_ID } from "../../telemetry";
import { useServices } from "../shell/services";
import { useInstallState } from "../state/install-state";
import { useTestMode } from "../state/test-mode-state";

function TestDialog({ open, onOpenChange }: { open: boolean; onOpenChange: (open: boolean) => void }) {
  const storedUrl = useTestMode((state) => state.debugServerUrl);
  const setDebugServerUrl = useTestMode((state) => state.setDebugServerUrl);
  const removeDebugTest = useTestMode((state) => state.removeDebugTest);
  const { telemetry } = useServices();
  const [userId, setUserId] = useState(UNKNOWN_USER_ID);
  const [url, setUrl] = useState(storedUrl ?? "");

  // Each opening starts from the stored URL: Escape must not leave abandoned text for next time.
  useEffect(() => {
    if (!open) return;
    setUrl(storedUrl ?? "");
    void telemetry.loadUserId().then(setUserId);
  }, [open, storedUrl, telemetry]);

  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <Dialog.Content className="test-dialog" aria-describedby={undefined}>
        <Dialog.Title className="test-dialog-title">测试</Dialog.Title>
        <p className="test-dialog-user">UserID: {userId}</p>
        <TextField.Root className="test-dialog-field" placeholder="测试服务器URL" value={url} onChange={(e) => setUrl(e.target.value)} />
        <div className="test-dialog-buttons">
          <Button
            variant="soft"
            onClick={() => {
              onOpenChange(false);
              removeDebugTest();
            }}
          >
            退出测试
          </Button>
          <Button
            onClick={() => {
              onOpenChange(false);
              setDebugServerUrl(url);
            }}
          >
            确定
          </Button>
        </div>
      </Dialog.Content>
    </Dialog.Root>
  );
}

/** The hidden test mode's entry: a "Debug" button on the idle screens and its dialog. */
export function TestPanel() {
  const debugTest = useTestMode((state) => state.debugTest);
  const step = useInstallState((state) => state.step);
  const [open, setOpen] = useState(false);

  // Switching test mode on by the gesture opens the dialog; a reload in test mode does not.
  useEffect(
    () =>
      useTestMode.subscribe((state, previous) => {
        if (state.debugTest && !previous.debugTest) setOpen(true);
      }),
    [],
  );

  if (!debugTest || step !== "none") return null;
  return (
    <>
      <button type="button" className="debug-button" onClick={() => setOpen(true)}>
        Debug
      </button>
      <TestDialog open={open} onOpenChange={setOpen} />
    </>
  );
}

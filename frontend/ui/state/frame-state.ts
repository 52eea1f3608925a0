import { useCallback, useEffect, useRef, useState } from "react";

/**
 * A state that takes any number of values between two frames and renders the last of them once, at
 * the next animation frame: a download hands over one progress message per chunk (tens of thousands
 * a second on a fast link), and the screen needs only the latest one per frame it draws.
 */
export function useFrameState<T>(): [T | undefined, (value: T | undefined) => void] {
  const [value, setValue] = useState<T>();
  const latest = useRef<{ value: T | undefined }>(undefined);
  const frame = useRef<number>(undefined);
  useEffect(
    () => () => {
      if (frame.current !== undefined) cancelAnimationFrame(frame.current);
      frame.current = undefined;
    },
    [],
  );
  const set = useCallback((next: T | undefined) => {
    latest.current = { value: next };
    if (frame.current !== undefined) return;
    frame.current = requestAnimationFrame(() => {
      frame.current = undefined;
      if (latest.current) setValue(latest.current.value);
      latest.current = undefined;
    });
  }, []);
  return [value, set];
}

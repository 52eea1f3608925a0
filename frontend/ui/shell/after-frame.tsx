import { Suspense, useEffect, useState, type ReactNode } from "react";

/**
 * Runs `work` in the task after the next animation frame, that is once that frame has been drawn.
 * Returns a function that cancels it.
 */
export function afterNextFrame(work: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(work, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}

/**
 * False until the first frame that shows the calling component has been drawn: for parts that are
 * not visible at first and would only make that frame later.
 */
export function useAfterFirstFrame(): boolean {
  const [drawn, setDrawn] = useState(false);
  useEffect(() => afterNextFrame(() => setDrawn(true)), []);
  return drawn;
}

/**
 * Parts loaded after the first frame (dialogs, the test panel): nothing until then, and nothing in
 * the prerendered page either, so taking that page over finds exactly the markup it expects.
 */
export function AfterFirstFrame({ children }: { children: ReactNode }) {
  const drawn = useAfterFirstFrame();
  return drawn ? <Suspense fallback={null}>{children}</Suspense> : null;
}

// @vitest-environment jsdom
import { act } from "react";
import { createRoot } from "react-dom/client";
import { expect, it } from "vitest";
import { FrameValue, useFrameValue } from "./frame-state";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const nextFrame = () => act(() => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));

it("renders the last of any number of values set between two frames once, at the next frame, and only its readers", async () => {
  const value = new FrameValue<number>();
  const rendered: (number | undefined)[] = [];
  let ownerRenders = 0;
  function Reader() {
    rendered.push(useFrameValue(value));
    return null;
  }
  function Owner() {
    ownerRenders++;
    return <Reader />;
  }
  const root = createRoot(document.createElement("div"));
  act(() => root.render(<Owner />));
  expect(rendered).toEqual([undefined]);

  act(() => {
    for (let i = 1; i <= 10000; i++) value.set(i);
  });
  expect(rendered).toEqual([undefined]);
  await nextFrame();
  expect(rendered).toEqual([undefined, 10000]);

  act(() => {
    value.set(1);
    value.set(undefined);
  });
  await nextFrame();
  expect(rendered).toEqual([undefined, 10000, undefined]);
  await nextFrame();
  expect(rendered).toHaveLength(3);
  expect(ownerRenders).toBe(1);
  act(() => root.unmount());
});

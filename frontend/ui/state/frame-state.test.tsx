// @vitest-environment jsdom
import { act } from "react";
import { createRoot } from "react-dom/client";
import { expect, it } from "vitest";
import { useFrameState } from "./frame-state";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const nextFrame = () => act(() => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));

it("renders the last of any number of values set between two frames once, at the next frame", async () => {
  const rendered: (number | undefined)[] = [];
  let set: (value: number | undefined) => void = () => {};
  function Probe() {
    const [value, setValue] = useFrameState<number>();
    set = setValue;
    rendered.push(value);
    return null;
  }
  const root = createRoot(document.createElement("div"));
  act(() => root.render(<Probe />));
  expect(rendered).toEqual([undefined]);

  act(() => {
    for (let i = 1; i <= 10000; i++) set(i);
  });
  expect(rendered).toEqual([undefined]);
  await nextFrame();
  expect(rendered).toEqual([undefined, 10000]);

  act(() => {
    set(1);
    set(undefined);
  });
  await nextFrame();
  expect(rendered).toEqual([undefined, 10000, undefined]);
  await nextFrame();
  expect(rendered).toHaveLength(3);
  act(() => root.unmount());
});

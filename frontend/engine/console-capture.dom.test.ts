// @vitest-environment jsdom
// Uncaught page errors reach the capture as the web view delivers them: real ErrorEvent objects.
import { beforeAll, expect, it, vi } from "vitest";
import { captureConsole, logs } from "./console-capture";

beforeAll(() => {
  for (const level of ["log", "error", "info", "warn", "debug"] as const) vi.spyOn(console, level).mockImplementation(() => {});
  captureConsole();
});

const globalLines = () => logs.filter((line) => line.includes("][global] ")).map((line) => line.replace(/^\[[^\]]*\]/, ""));

it("records uncaught page errors as global, with empty text when no error object comes with them", () => {
  window.dispatchEvent(new ErrorEvent("error", { message: "Uncaught Error: boom", error: new Error("boom") }));
  // A script error from another origin, or one made without an error: `error` is null, not absent.
  const bare = new ErrorEvent("error", { message: "Script error." });
  expect(bare.error).toBeNull();
  window.dispatchEvent(bare);
  expect(globalLines()).toEqual(["[global] [Error: boom]", "[global] "]);
});

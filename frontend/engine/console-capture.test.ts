import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { captureConsole, logLine, logs, logTime, logValueText } from "./console-capture";

describe("log line format", () => {
  it("writes local time without leading zeros, month counted from 1", () => {
    expect(logTime(new Date(2024, 2, 5, 9, 7, 3, 45))).toBe("2024-3-5 9:7:3:45");
    expect(logTime(new Date(2024, 11, 31, 23, 59, 59, 999))).toBe("2024-12-31 23:59:59:999");
  });

  it("joins the values of one call with blanks after the level", () => {
    const date = new Date(2024, 2, 5, 9, 7, 3, 45);
    expect(logLine("warn", ["clean cache", new Error("denied")], date)).toBe("[2024-3-5 9:7:3:45][warn] clean cache [Error: denied]");
    expect(logLine("log", [undefined], date)).toBe("[2024-3-5 9:7:3:45][log] ");
  });

  function named() {}
  const circular: Record<string, unknown> = { a: 1 };
  circular.self = circular;
  const shared = { n: 1 };

  it.each<[string, unknown, string]>([
    ["text", "install info", "install info"],
    ["number", 4.5, "4.5"],
    ["boolean", false, "false"],
    ["big integer", 12n, "12n"],
    ["error: message only", new TypeError("boom"), "[Error: boom]"],
    ["named function", named, "[Function: named]"],
    ["anonymous function", (() => () => {})(), "[Function: λ]"],
    ["undefined", undefined, ""],
    ["null", null, "null"],
    ["mapping", { version: "1.4.2", path: "a.zip" }, '{"version":"1.4.2","path":"a.zip"}'],
    ["list with absent member", [1, undefined], "[1,null]"],
    ["absent member left out", { a: undefined, b: 2 }, '{"b":2}'],
    ["nested error", { e: new Error("denied") }, '{"e":"[Error: denied]"}'],
    ["nested big integer and function", { n: 5n, f: named }, '{"n":"5n","f":"[Function: named]"}'],
    ["nested map and set", { m: new Map<unknown, unknown>([["k", 1], [true, new Set([3])]]) }, '{"m":{"k":1,"true":[3]}}'],
    ["nested byte buffer", { b: new ArrayBuffer(16) }, '{"b":{"type":"ArrayBuffer","byteLength":16}}'],
    ["date through its own JSON form", { d: new Date(Date.UTC(2024, 2, 5, 8, 7, 3, 45)) }, '{"d":"2024-03-05T08:07:03.045Z"}'],
    ["structure containing itself", circular, '{"a":1,"self":"[Circular]"}'],
    ["shared value that is not a cycle", { x: shared, y: shared }, '{"x":{"n":1},"y":{"n":1}}'],
    ["top-level map, written as JSON", new Map([["a", 1]]), '{"a":1}'],
    ["object whose own JSON form throws", { toJSON: () => { throw new Error("no"); } }, "[object Object]"],
  ])("%s", (_, value, text) => {
    expect(logValueText(value)).toBe(text);
  });
});

describe("captureConsole", () => {
  const originals = { log: console.log, error: console.error, info: console.info, warn: console.warn, debug: console.debug };
  const seen: [string, unknown[]][] = [];

  beforeAll(() => {
    for (const level of ["log", "error", "info", "warn", "debug"] as const) {
      console[level] = (...values: unknown[]) => void seen.push([level, values]);
    }
    // Page errors are not this file's concern (console-capture.dom.test.ts); Node has no such events.
    vi.stubGlobal("addEventListener", () => {});
    captureConsole();
  });

  afterAll(() => {
    Object.assign(console, originals);
    vi.unstubAllGlobals();
  });

  const lineTexts = () => logs.slice(1).map((line) => line.replace(/^\[\d+-\d+-\d+ \d+:\d+:\d+:\d+\]/, ""));

  it("starts with the marker line, records every level in order and still reaches the console", () => {
    expect(logs[0]).toBe("installer log");
    const mapping = { version: "1.4.2" };
    console.info("install info", mapping);
    console.log("a", 1);
    console.error("b");
    console.warn("c");
    console.debug("d");
    expect(lineTexts()).toEqual([
      '[info] install info {"version":"1.4.2"}',
      "[log] a 1",
      "[error] b",
      "[warn] c",
      "[debug] d",
    ]);
    expect(seen[0]).toEqual(["info", ["install info", mapping]]);
    expect(seen.map(([level]) => level)).toEqual(["info", "log", "error", "warn", "debug"]);
    expect((console as unknown as { logs: string[] }).logs).toBe(logs);
  });

  // Uncaught page errors: console-capture.dom.test.ts, with the web view's own events.

  it("does not wrap twice when called again", () => {
    captureConsole();
    const before = logs.length;
    console.log("once");
    expect(logs.length).toBe(before + 1);
  });
});

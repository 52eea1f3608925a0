// Keeps every console line of this page load in memory, so that a failed installation can send its
// whole story with the failure log.

/** Every captured line, in call order. The first line marks the start of the log. */
export const logs: string[] = ["installer log"];

const LEVELS = ["log", "error", "info", "warn", "debug"] as const;
export type LogLevel = (typeof LEVELS)[number] | "global";

let installed = false;

/** Local time as year-month-day hours:minutes:seconds:milliseconds, without leading zeros. */
export function logTime(date: Date = new Date()): string {
  return (
    `${date.getFullYear()}-${date.getMonth() + 1}-${date.getDate()} ` +
    `${date.getHours()}:${date.getMinutes()}:${date.getSeconds()}:${date.getMilliseconds()}`
  );
}

function isError(value: unknown): value is Error {
  return value instanceof Error || Object.prototype.toString.call(value) === "[object Error]";
}

const errorText = (error: Error) => `[Error: ${error.message}]`;
const functionText = (fn: Function) => `[Function: ${fn.name || "λ"}]`;

/**
 * Turns a value nested in a logged object into something JSON can write. A structure that contains
 * itself is written as "[Circular]" where it refers back to one of its own enclosing values, so the
 * line is still made.
 */
function toJsonTree(value: unknown, key: string, ancestors: Set<object>): unknown {
  if (value !== null && typeof value === "object" && typeof (value as { toJSON?: unknown }).toJSON === "function") {
    value = (value as { toJSON(key: string): unknown }).toJSON(key);
  }
  if (value instanceof Number || value instanceof String || value instanceof Boolean) value = value.valueOf();
  switch (typeof value) {
    case "bigint":
      return `${value}n`;
    case "function":
      return functionText(value);
    case "symbol":
      return undefined;
    case "object":
      break;
    default:
      return value;
  }
  if (value === null) return null;
  if (isError(value)) return errorText(value);
  if (ancestors.has(value)) return "[Circular]";
  ancestors.add(value);
  try {
    if (value instanceof Map) {
      const out: Record<string, unknown> = {};
      for (const [k, v] of value) out[String(k)] = toJsonTree(v, String(k), ancestors);
      return out;
    }
    if (value instanceof Set) return Array.from(value, (v, i) => toJsonTree(v, String(i), ancestors));
    if (value instanceof ArrayBuffer) return { type: "ArrayBuffer", byteLength: value.byteLength };
    if (Array.isArray(value)) return value.map((v, i) => toJsonTree(v, String(i), ancestors));
    const out: Record<string, unknown> = {};
    for (const k of Object.keys(value)) {
      const v = toJsonTree((value as Record<string, unknown>)[k], k, ancestors);
      if (v !== undefined) out[k] = v;
    }
    return out;
  } finally {
    ancestors.delete(value);
  }
}

/** The text one value passed to a logging call contributes to its line. */
export function logValueText(value: unknown): string {
  switch (typeof value) {
    case "string":
      return value;
    case "number":
    case "boolean":
      return String(value);
    case "bigint":
      return `${value}n`;
    case "function":
      return functionText(value);
    case "undefined":
      return "";
    case "symbol":
      return value.toString();
  }
  if (value === null) return "null";
  if (isError(value)) return errorText(value);
  try {
    return JSON.stringify(toJsonTree(value, "", new Set())) ?? "";
  } catch {
    // A getter or toJSON that throws must not turn a logging call into a failure of its caller.
    return Object.prototype.toString.call(value);
  }
}

/** One captured line: "[" time "][" level "] " and the values joined with one blank. */
export function logLine(level: LogLevel, values: readonly unknown[], date: Date = new Date()): string {
  return `[${logTime(date)}][${level}] ${values.map(logValueText).join(" ")}`;
}

/**
 * Wraps the five console levels so each call still reaches the console unchanged and also adds one
 * line to `logs`; records uncaught page errors as level "global"; exposes `logs` as console.logs.
 * Lines logged before this call are not captured; later calls do nothing.
 */
export function captureConsole(): void {
  if (installed) return;
  installed = true;
  const target = console as unknown as Record<string, (...values: unknown[]) => void> & { logs?: string[] };
  for (const level of LEVELS) {
    const original = target[level].bind(console);
    target[level] = (...values: unknown[]) => {
      original(...values);
      logs.push(logLine(level, values));
    };
  }
  const events = globalThis as unknown as Partial<Pick<Window, "addEventListener">>;
  events.addEventListener?.("error", (event: ErrorEvent) => {
    // An event without an error object (a script error from another origin, an event made by hand)
    // carries `error: null`; its text is empty.
    const text = event.error === null || event.error === undefined ? "" : logValueText(event.error);
    logs.push(`[${logTime()}][global] ${text}`);
  });
  target.logs = logs;
}

import { expect, it } from "vitest";
import { formatSize } from "./format-size";

it.each([
  [0, 1, "0 B"],
  [-5, 1, "0 B"],
  [500, 1, "500.0 B"],
  [1024, 1, "1.0 KB"],
  [1536, 1, "1.5 KB"],
  [1_048_575, 1, "1024.0 KB"],
  [3_072_000, 1, "2.9 MB"],
  [524_288_000, 0, "500 MB"],
  [1024 ** 9, 1, "1024.0 YB"],
])("formatSize(%d, %d) = %s", (bytes, decimals, text) => {
  expect(formatSize(bytes, decimals)).toBe(text);
});

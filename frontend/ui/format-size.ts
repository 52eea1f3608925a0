const UNITS = ["B", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"] as const;

/** A byte count in units of 1024 with a fixed number of decimals, for example "1.5 KB". */
export function formatSize(bytes: number, decimals = 1): string {
  if (!(bytes > 0)) return "0 B";
  const exponent = Math.min(Math.floor(Math.log(bytes) / Math.log(1024)), UNITS.length - 1);
  return `${(bytes / 1024 ** exponent).toFixed(decimals)} ${UNITS[exponent]}`;
}

/** The same text with no-break spaces, for a size that must not be split across lines ("500 MB"). */
export const unbroken = (text: string) => text.replace(/ /g, "\u00a0");

// node tools/make-icns.mjs <icon.svg> <out.icns>
// Draws the product icon at every size a macOS application icon holds and writes them as one .icns
// file: "icns", the file's length, then one chunk per image (type, length, PNG data), all lengths
// big-endian and counting their own 8-byte header. The same renderer as the page's pictures, so the
// icon is made alike on Linux and on a Mac (whose own tools cannot read SVG).
import { readFileSync, writeFileSync, mkdirSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname } from "node:path";

const require = createRequire(new URL("../frontend/package.json", import.meta.url));
const { Resvg } = require("@resvg/resvg-js");

// Chunk types of PNG images and their pixel sizes: 16 and 32 points at 1x and 2x, up to 512 at 2x.
const IMAGES = [
  ["icp4", 16], ["ic11", 32], ["icp5", 32], ["ic12", 64], ["ic07", 128],
  ["ic13", 256], ["ic08", 256], ["ic14", 512], ["ic09", 512], ["ic10", 1024],
];

function chunk(type, data) {
  const header = Buffer.alloc(8);
  header.write(type, 0, "latin1");
  header.writeUInt32BE(data.length + 8, 4);
  return Buffer.concat([header, data]);
}

const [svgPath, outPath] = process.argv.slice(2);
if (!svgPath || !outPath) {
  console.error("usage: make-icns.mjs <icon.svg> <out.icns>");
  process.exit(2);
}
const svg = readFileSync(svgPath, "utf8");
const drawn = new Map();
const chunks = IMAGES.map(([type, size]) => {
  if (!drawn.has(size)) drawn.set(size, new Resvg(svg, { fitTo: { mode: "width", value: size } }).render().asPng());
  return chunk(type, drawn.get(size));
});
const body = Buffer.concat(chunks);
mkdirSync(dirname(outPath), { recursive: true });
writeFileSync(outPath, chunk("icns", body));

import { readFile } from "node:fs/promises";
import { basename } from "node:path";
import { Resvg } from "@resvg/resvg-js";
import type { Plugin, Rolldown } from "vite";

const QUERY = "?raster";
/** "picture.svg?width=80&bitmaps": the picture shown 80 CSS pixels wide. */
const BITMAPS = /\?width=(\d+)&bitmaps$/;
/** Screens' pixels per CSS pixel the bitmaps are drawn for: ordinary screens and Retina ones. */
const DENSITIES = [1, 2] as const;

/**
 * The pictures are drawn at a quarter of their size: they are nothing but blurs many times wider than
 * four pixels, so the web view's smooth scaling gives them back unchanged (the main area's picture
 * differs from one drawn at full size by 0.25% root mean square), while the file is a tenth as large
 * (15 instead of 147 KB) and decodes before the first frame in a sixteenth of the pixels.
 */
const DRAWN_AT = 0.25;

/**
 * The module of "picture.svg?width=W&bitmaps": the picture drawn at build time into a PNG for each
 * of DENSITIES at W CSS pixels wide, as `{ src, srcSet, width, height }` for an image element (the
 * web view picks the bitmap for its screen; `src` is the 1× one). Vector pictures with shadows cost
 * the web view a document of their own and their filters at start-up; a bitmap is only decoded. The
 * development server hands out the SVG itself.
 */
async function drawnForDensities(context: Rolldown.PluginContext, file: string, width: number, building: boolean): Promise<string> {
  const svg = await readFile(file, "utf8");
  const size = new Resvg(svg);
  const height = Math.round((width * size.height) / size.width);
  if (!building) return `import src from ${JSON.stringify(file)};\nexport default { src, width: ${width}, height: ${height} };`;
  const name = basename(file, ".svg");
  const addresses = DENSITIES.map((density) => {
    const png = new Resvg(svg, { fitTo: { mode: "width", value: width * density } }).render().asPng();
    const reference = context.emitFile({ type: "asset", name: `${name}-${density}x.png`, source: png });
    return { density, address: `import.meta.ROLLUP_FILE_URL_${reference}` };
  });
  const srcSet = addresses.map(({ density, address }) => `${address} + " ${density}x"`).join(' + ", " + ');
  return `export default { src: ${addresses[0].address}, srcSet: ${srcSet}, width: ${width}, height: ${height} };`;
}

/**
 * Imports of "picture.svg?raster" give the address of the picture drawn once, at build time, as a
 * PNG. For pictures whose filters (large blurs) cost the web view far more to draw at start-up than
 * a decoded image does. The page waits for them before its first frame, so the built page fetches
 * and decodes them from the first line of its head, while its stylesheet and script still load and
 * parse; the page's own wait then finds them decoded. The development server hands out the SVG
 * itself, which looks the same.
 */
export function rasterSvg(): Plugin {
  let building = false;
  let base = "/";
  const pictureNames = new Set<string>();
  return {
    name: "raster-svg",
    enforce: "pre",
    configResolved(config) {
      building = config.command === "build";
      base = config.base;
    },
    async load(id) {
      const bitmaps = BITMAPS.exec(id);
      if (bitmaps) return drawnForDensities(this, id.slice(0, bitmaps.index), Number(bitmaps[1]), building);
      if (!id.endsWith(`.svg${QUERY}`)) return null;
      const file = id.slice(0, -QUERY.length);
      if (!building) return `export { default } from ${JSON.stringify(file)};`;
      const png = new Resvg(await readFile(file, "utf8"), { fitTo: { mode: "zoom", value: DRAWN_AT } }).render().asPng();
      const name = `${basename(file, ".svg")}.png`;
      pictureNames.add(name);
      const reference = this.emitFile({ type: "asset", name, source: png });
      return `export default import.meta.ROLLUP_FILE_URL_${reference};`;
    },
    transformIndexHtml: {
      order: "post",
      handler(_html, context) {
        const pictures = Object.values(context.bundle ?? {}).filter(
          (file) => file.type === "asset" && file.names.some((name) => pictureNames.has(name)),
        );
        if (pictures.length === 0) return [];
        // A failure here is reported by the page's own wait for the picture.
        const decodes = pictures.map((file) => {
          const address = JSON.stringify(`${base}${file.fileName}`);
          return `Object.assign(new Image(), { src: ${address} }).decode().catch(function () {});`;
        });
        return [{ tag: "script", children: decodes.join("\n"), injectTo: "head-prepend" as const }];
      },
    },
  };
}

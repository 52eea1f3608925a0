declare module "*.svg?raster" {
  const url: string;
  export default url;
}

/** "picture.svg?width=W&bitmaps": bitmaps of the picture for the screen's density, for an image element. */
declare module "*&bitmaps" {
  const picture: { src: string; srcSet?: string; width: number; height: number };
  export default picture;
}

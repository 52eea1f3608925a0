declare module "*.svg?raster" {
  const url: string;
  export default url;
}

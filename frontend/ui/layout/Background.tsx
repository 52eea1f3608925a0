import background from "../../assets/background.svg?raster";

/** The address of the main area's picture, for loading it before the first frame. */
export const BACKGROUND_URL = background;

/** The main area's picture: white with five soft, heavily blurred fields of colour. */
export function Background() {
  return (
    <img className="background" src={background} width={600} height={400} alt="" decoding="sync" draggable={false} />
  );
}

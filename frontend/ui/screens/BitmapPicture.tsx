import { useEffect, useRef, useState } from "react";

interface Props {
  src: string;
  width: number;
  height: number;
}

const pixelRatio = () => window.devicePixelRatio || 1;

/** The screen's pixels per CSS pixel, again whenever it changes (the window moved to another screen). */
function usePixelRatio(): number {
  const [ratio, setRatio] = useState(pixelRatio);
  useEffect(() => {
    // The oldest WebKit the page runs on knows neither the `resolution` feature nor MediaQueryList's
    // addEventListener.
    const query = window.matchMedia(`(-webkit-device-pixel-ratio: ${ratio})`);
    const changed = () => setRatio(pixelRatio());
    query.addListener(changed);
    return () => query.removeListener(changed);
  }, [ratio]);
  return ratio;
}

/**
 * A picture drawn once, by the web view itself, into a bitmap of the screen's pixels. Shown as an
 * image, a vector picture with soft shadows is drawn again, blurs and all, in every frame that
 * repaints it (each step of a cross-fade); a bitmap is only copied.
 */
export function BitmapPicture({ src, width, height }: Props) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const ratio = usePixelRatio();

  useEffect(() => {
    const picture = new Image();
    const draw = () => {
      const target = canvas.current;
      if (!target) return;
      target.width = Math.round(width * ratio);
      target.height = Math.round(height * ratio);
      target.getContext("2d")?.drawImage(picture, 0, 0, target.width, target.height);
    };
    picture.addEventListener("load", draw);
    picture.src = src;
    return () => picture.removeEventListener("load", draw);
  }, [src, width, height, ratio]);

  // Decorative, as an image without a text alternative is.
  return <canvas ref={canvas} width={width} height={height} style={{ width, height }} aria-hidden />;
}

import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import slide1 from "../../assets/install_carousel_1.svg";
import slide2 from "../../assets/install_carousel_2.svg";
import slide3 from "../../assets/install_carousel_3.svg";
import { BitmapPicture } from "./BitmapPicture";

const SLIDE_INTERVAL_MS = 2000;

const SLIDES = [
  { picture: slide1, width: 436, height: 236 },
  { picture: slide2, width: 368, height: 213 },
  { picture: slide3, width: 381, height: 271 },
] as const;

/**
 * Asked for by the system's "Reduce motion": the first picture then stays. A picture that changes by
 * itself every two seconds is motion however plainly it switches, and these only advertise.
 */
const REDUCED_MOTION = "(prefers-reduced-motion: reduce)";

/**
 * Three product pictures with captions, cross-fading every two seconds while the screen exists
 * (unless reduced motion is asked for).
 */
export function Carousel() {
  const { t } = useTranslation();
  const [current, setCurrent] = useState(0);

  useEffect(() => {
    if (matchMedia(REDUCED_MOTION).matches) return;
    const timer = setInterval(() => setCurrent((index) => (index + 1) % SLIDES.length), SLIDE_INTERVAL_MS);
    return () => clearInterval(timer);
  }, []);

  return (
    <div className="carousel" aria-live="off">
      {SLIDES.map((slide, index) => (
        <figure key={index} className="carousel-slide" data-slide={index + 1} data-active={index === current} aria-hidden={index !== current}>
          <div className="carousel-box">
            <BitmapPicture src={slide.picture} width={slide.width} height={slide.height} />
          </div>
          <figcaption className="carousel-caption">{t("hint_install_carousel", { context: String(index + 1) })}</figcaption>
        </figure>
      ))}
    </div>
  );
}

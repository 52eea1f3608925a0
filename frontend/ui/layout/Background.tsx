/** The main area's picture: white with five soft, heavily blurred fields of colour. */
export function Background() {
  return (
    <svg className="background" width="600" height="400" viewBox="0 0 600 400" aria-hidden="true">
      <defs>
        <filter id="bg-blur-100" x="-100%" y="-100%" width="300%" height="300%" filterUnits="objectBoundingBox">
          <feGaussianBlur stdDeviation="100" />
        </filter>
        <filter id="bg-blur-50" x="-100%" y="-100%" width="300%" height="300%" filterUnits="objectBoundingBox">
          <feGaussianBlur stdDeviation="50" />
        </filter>
      </defs>
      <rect width="600" height="400" fill="#FFFFFF" />
      <circle cx="28" cy="85" r="157" fill="#42C7FF" fillOpacity="0.3" filter="url(#bg-blur-100)" />
      <circle cx="241" cy="14" r="157" fill="#3B86FF" fillOpacity="0.5" filter="url(#bg-blur-100)" />
      <circle cx="430.148" cy="59" r="157" fill="#FFC635" fillOpacity="0.3" filter="url(#bg-blur-100)" />
      <ellipse cx="300" cy="336" rx="392" ry="140" fill="#E9EEFF" filter="url(#bg-blur-100)" />
      <circle cx="548.95" cy="136" r="106" fill="#FF9B9B" fillOpacity="0.3" filter="url(#bg-blur-50)" />
    </svg>
  );
}

import { useLayoutEffect, useState } from 'react';
import { canvasScale } from '../../domain/annotation-canvas';

/** Drawing pixels per CSS pixel of the SVG element, measured again whenever it resizes. */
export function useCanvasScale(svg: SVGSVGElement | null, drawingWidth: number): number {
  const [cssWidth, setCssWidth] = useState(0);
  useLayoutEffect(() => {
    if (svg === null) return;
    const measure = () => setCssWidth(svg.getBoundingClientRect().width);
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(svg);
    return () => observer.disconnect();
  }, [svg]);
  return canvasScale(drawingWidth, cssWidth);
}

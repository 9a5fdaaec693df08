import { canvasScale } from '../../domain/annotation-canvas';
import { useElementWidth } from '../kit/useElementWidth';

const renderedWidth = (svg: SVGSVGElement) => svg.getBoundingClientRect().width;

/** Drawing pixels per CSS pixel of the SVG element, measured again whenever it resizes. */
export function useCanvasScale(svg: SVGSVGElement | null, drawingWidth: number): number {
  return canvasScale(drawingWidth, useElementWidth(svg, renderedWidth));
}

// Which annotations still show inside a drawing of width w and height h. A shape wholly outside
// (its stroke included) is not visible; text always is.

import { effectiveStrokeWidth, pointBounds, type Annotation } from '../annotations';

export type AnnotationVisibility = 'full' | 'partial' | 'none';

type Visible = Pick<Annotation, 'geometry' | 'style'>;

interface Extent {
  readonly x0: number;
  readonly y0: number;
  readonly x1: number;
  readonly y1: number;
}

function extentOf(annotation: Visible): Extent | null {
  const g = annotation.geometry;
  const half = effectiveStrokeWidth(annotation.style) / 2;
  switch (g.kind) {
    case 'rect':
    case 'ellipse': {
      const x = Math.min(g.x, g.x + g.w);
      const y = Math.min(g.y, g.y + g.h);
      return { x0: x - half, y0: y - half, x1: x + Math.abs(g.w) + half, y1: y + Math.abs(g.h) + half };
    }
    case 'line':
    case 'arrow':
      return {
        x0: Math.min(g.x1, g.x2) - half,
        y0: Math.min(g.y1, g.y2) - half,
        x1: Math.max(g.x1, g.x2) + half,
        y1: Math.max(g.y1, g.y2) + half,
      };
    case 'freehand': {
      if (g.points.length === 0) return { x0: 0, y0: 0, x1: 0, y1: 0 };
      const b = pointBounds(g.points);
      return { x0: b.x - half, y0: b.y - half, x1: b.x + b.width + half, y1: b.y + b.height + half };
    }
    case 'text':
      return null;
  }
}

export function annotationVisibility(annotation: Visible, w: number, h: number): AnnotationVisibility {
  const e = extentOf(annotation);
  if (e === null) return 'full';
  if (e.x1 <= 0 || e.y1 <= 0 || e.x0 >= w || e.y0 >= h) return 'none';
  if (e.x0 >= 0 && e.y0 >= 0 && e.x1 <= w && e.y1 <= h) return 'full';
  return 'partial';
}

export function isAnnotationVisible(annotation: Visible, w: number, h: number): boolean {
  return annotationVisibility(annotation, w, h) !== 'none';
}

/** The visible ones, in list order. */
export function visibleAnnotations<A extends Visible>(annotations: readonly A[], w: number, h: number): A[] {
  return annotations.filter((a) => isAnnotationVisible(a, w, h));
}

import type { SVGProps } from 'react';
import type { AnnotationGeometry } from '../../domain/drawings/annotations';

type Outlined = Exclude<AnnotationGeometry, { kind: 'text' }>;

/** The outline of a rect, ellipse, segment or freehand stroke with the given presentation. */
export function ShapeOutline({ geometry, ...rest }: { geometry: Outlined } & SVGProps<SVGElement>) {
  const props = rest as SVGProps<never>;
  switch (geometry.kind) {
    case 'rect':
      return <rect x={geometry.x} y={geometry.y} width={Math.abs(geometry.w)} height={Math.abs(geometry.h)} {...props} />;
    case 'ellipse':
      return (
        <ellipse
          cx={geometry.x + geometry.w / 2}
          cy={geometry.y + geometry.h / 2}
          rx={Math.abs(geometry.w) / 2}
          ry={Math.abs(geometry.h) / 2}
          {...props}
        />
      );
    case 'line':
    case 'arrow':
      return <line x1={geometry.x1} y1={geometry.y1} x2={geometry.x2} y2={geometry.y2} {...props} />;
    case 'freehand':
      return <polyline points={geometry.points.map(([x, y]) => `${x},${y}`).join(' ')} {...props} />;
  }
}

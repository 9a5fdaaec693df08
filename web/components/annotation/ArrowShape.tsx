import { arrowHeadLength, arrowHeadPoints, type SegmentGeometry } from '../../domain/drawings/annotations';
import type { ShapePaint } from './shapePaint';

export interface ArrowShapeProps {
  readonly geometry: SegmentGeometry;
  readonly paint: ShapePaint;
  readonly scale: number;
}

/** Halo (line and filled head), then the line, the filled head and the invisible hit line (the line takes no hits of its own: the wider hit line covers it). */
export function ArrowShape({ geometry: g, paint, scale }: ArrowShapeProps) {
  const head = arrowHeadPoints(g, arrowHeadLength(paint.strokeWidth, scale))
    .map(([x, y]) => `${x},${y}`)
    .join(' ');
  return (
    <>
      {paint.halo !== null && (
        <g pointerEvents="none" stroke={paint.halo.color} strokeWidth={paint.halo.width} strokeLinejoin="round" strokeLinecap="round">
          <line x1={g.x1} y1={g.y1} x2={g.x2} y2={g.y2} />
          <polygon points={head} fill={paint.halo.color} />
        </g>
      )}
      <line
        x1={g.x1}
        y1={g.y1}
        x2={g.x2}
        y2={g.y2}
        stroke={paint.color}
        strokeWidth={paint.strokeWidth}
        strokeDasharray={paint.dash}
        strokeLinecap="round"
        pointerEvents="none"
      />
      <polygon
        points={head}
        fill={paint.color}
        stroke={paint.color}
        strokeWidth={paint.strokeWidth}
        strokeLinejoin="round"
        strokeDasharray={paint.dash}
        pointerEvents="visiblePainted"
      />
      <line x1={g.x1} y1={g.y1} x2={g.x2} y2={g.y2} stroke="transparent" strokeWidth={paint.hitWidth} pointerEvents="stroke" />
    </>
  );
}

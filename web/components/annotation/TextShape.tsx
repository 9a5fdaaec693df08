import { DEFAULT_FONT_SIZE, TEXT_BASELINE, TEXT_FONT_FAMILY, layoutText, type TextGeometry } from '../../domain/drawings/annotations';
import type { ShapePaint } from './shapePaint';

export interface TextShapeProps {
  readonly geometry: TextGeometry;
  readonly text: string;
  readonly fontSize: number | undefined;
  readonly paint: ShapePaint;
}

/** A text block: lines from its anchor, the halo as the glyphs' own outline beneath the fill. */
export function TextShape({ geometry, text, fontSize, paint }: TextShapeProps) {
  const size = fontSize ?? DEFAULT_FONT_SIZE;
  const { lines } = layoutText(text, size);
  const baseline = geometry.y + TEXT_BASELINE * size;
  return (
    <text
      x={geometry.x}
      y={baseline}
      fill={paint.color}
      style={{ font: `${size}px ${TEXT_FONT_FAMILY}`, whiteSpace: 'pre' }}
      stroke={paint.halo?.color}
      strokeWidth={paint.halo === null ? undefined : Math.max(2, paint.strokeWidth)}
      strokeLinejoin="round"
      paintOrder="stroke"
      pointerEvents="visiblePainted"
    >
      {lines.map((line, i) => (
        <tspan key={i} x={geometry.x} y={baseline + line.offset}>
          {line.text === '' ? ' ' : line.text}
        </tspan>
      ))}
    </text>
  );
}

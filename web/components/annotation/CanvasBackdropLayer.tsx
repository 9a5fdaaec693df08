import { memo, useId } from 'react';
import type { CanvasBackdrop } from '../../domain/annotation-canvas';

export interface CanvasBackdropLayerProps {
  readonly backdrop: CanvasBackdrop;
  readonly width: number;
  readonly height: number;
}

/** The picture stretched to its box, or the card colour of a colour key; clipped to the drawing. */
export const CanvasBackdropLayer = memo(function CanvasBackdropLayer({ backdrop, width, height }: CanvasBackdropLayerProps) {
  const clipId = `kelpa-backdrop-${useId().replace(/[^A-Za-z0-9_-]/g, '')}`;
  return (
    <g clipPath={`url(#${clipId})`} pointerEvents="none" data-canvas-backdrop={backdrop.kind}>
      <defs>
        <clipPath id={clipId}>
          <rect x={0} y={0} width={width} height={height} />
        </clipPath>
      </defs>
      {backdrop.kind === 'image' ? (
        <image
          href={backdrop.url}
          x={backdrop.x}
          y={backdrop.y}
          width={backdrop.width}
          height={backdrop.height}
          preserveAspectRatio="none"
        />
      ) : (
        <rect x={0} y={0} width={width} height={height} fill={`var(--kelpa-card-${backdrop.token}, var(--kelpa-card-default))`} />
      )}
    </g>
  );
});

import type { PointerEvent as ReactPointerEvent } from 'react';
import {
  REGION_COLOUR,
  REGION_HANDLES,
  REGION_HANDLE_CURSORS,
  REGION_HANDLE_SIZE,
  regionHandleHitRect,
  regionHandlePoint,
  type CaptureRegion,
  type FrameSize,
  type RegionHandle,
} from '../../domain/capture-overlay';

export interface RegionFrameProps {
  readonly frame: FrameSize;
  readonly region: CaptureRegion;
  /** Side of a handle's hit zone in frame pixels. */
  readonly hitSize: number;
  readonly onHandleDown: (handle: RegionHandle, event: ReactPointerEvent) => void;
}

/**
 * The outline of the accepted region and its eight handles, in frame pixels over the whole
 * window. Only the handles take presses; everything else passes through to the canvas.
 */
export function RegionFrame({ frame, region, hitSize, onHandleDown }: RegionFrameProps) {
  const half = REGION_HANDLE_SIZE / 2;
  return (
    <svg
      className="kelpa-capture-layer kelpa-capture-region-frame"
      viewBox={`0 0 ${frame.width} ${frame.height}`}
      preserveAspectRatio="none"
      data-capture-region-frame=""
    >
      <rect x={region.x} y={region.y} width={region.w} height={region.h} fill="none" stroke={REGION_COLOUR} strokeWidth={2} />
      {/* Drawn in reverse, so that where zones overlap the first handle of the list is on top. */}
      {[...REGION_HANDLES].reverse().map((handle) => {
        const zone = regionHandleHitRect(handle, region, hitSize);
        const point = regionHandlePoint(handle, region);
        return (
          <g key={handle} data-region-handle={handle}>
            <rect
              x={zone.x}
              y={zone.y}
              width={zone.width}
              height={zone.height}
              fill="transparent"
              style={{ cursor: REGION_HANDLE_CURSORS[handle], pointerEvents: 'all' }}
              data-region-handle-hit={handle}
              onPointerDown={(event) => onHandleDown(handle, event)}
            />
            <rect
              x={point.x - half}
              y={point.y - half}
              width={REGION_HANDLE_SIZE}
              height={REGION_HANDLE_SIZE}
              fill="#fff"
              stroke={REGION_COLOUR}
              strokeWidth={1.5}
              style={{ cursor: REGION_HANDLE_CURSORS[handle], pointerEvents: 'all' }}
              onPointerDown={(event) => onHandleDown(handle, event)}
            />
          </g>
        );
      })}
    </svg>
  );
}

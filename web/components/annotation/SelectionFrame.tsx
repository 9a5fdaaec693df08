import type { PointerEvent } from 'react';
import type { Annotation } from '../../domain/drawings/annotations';
import {
  HANDLE_HIT,
  RESIZE_HANDLE_SIZE,
  frameBox,
  selectionHandles,
  type LiveGestureStore,
  type PointerClass,
  type SelectionHandle,
} from '../../domain/annotation-canvas';
import { drawingPanelClasses } from './drawingPanelClasses';
import { useLiveGeometry } from './useLiveGesture';

const FRAME_COLOR = 'var(--mantine-color-primary-6, #5b5bd6)';

const CURSORS: Readonly<Record<SelectionHandle, string>> = {
  tl: 'nwse-resize',
  br: 'nwse-resize',
  tr: 'nesw-resize',
  bl: 'nesw-resize',
  start: 'grab',
  end: 'grab',
};

export interface SelectionFrameProps {
  readonly annotation: Annotation;
  readonly store: LiveGestureStore;
  readonly scale: number;
  readonly pointer: PointerClass;
  readonly onHandlePress: (event: PointerEvent<SVGGElement>, annotation: Annotation, handle: SelectionHandle) => void;
}

/** The dashed frame of the selected annotation and its resize handles; text has none. */
export function SelectionFrame({ annotation, store, scale, pointer, onHandlePress }: SelectionFrameProps) {
  const live = useLiveGeometry(store, annotation.id);
  const geometry = live ?? annotation.geometry;
  if (geometry.kind === 'text') return null;
  const box = frameBox(geometry);
  const frameLine = {
    stroke: FRAME_COLOR,
    strokeWidth: 1,
    strokeDasharray: '4 3',
    vectorEffect: 'non-scaling-stroke',
    fill: 'none',
  } as const;
  const half = RESIZE_HANDLE_SIZE / 2;
  return (
    <g data-selection-frame={annotation.id}>
      {box !== null ? (
        <rect x={box.x} y={box.y} width={box.width} height={box.height} pointerEvents="none" {...frameLine} />
      ) : geometry.kind === 'line' || geometry.kind === 'arrow' ? (
        <line x1={geometry.x1} y1={geometry.y1} x2={geometry.x2} y2={geometry.y2} pointerEvents="none" {...frameLine} />
      ) : null}
      {selectionHandles(geometry, HANDLE_HIT[pointer] * scale).map(({ handle, point, hit }) => (
        <g
          key={handle}
          data-resize-handle={handle}
          style={{ cursor: CURSORS[handle] }}
          onPointerDown={(event) => onHandlePress(event, annotation, handle)}
        >
          <rect
            className={drawingPanelClasses.resizeHandleHit}
            x={hit.x}
            y={hit.y}
            width={hit.width}
            height={hit.height}
            fill="transparent"
            pointerEvents="all"
          />
          <rect
            className={drawingPanelClasses.resizeHandle}
            x={point[0] - half}
            y={point[1] - half}
            width={RESIZE_HANDLE_SIZE}
            height={RESIZE_HANDLE_SIZE}
            fill="var(--kelpa-island-bg, #ffffff)"
            stroke={FRAME_COLOR}
            strokeWidth={1.5}
            vectorEffect="non-scaling-stroke"
          />
        </g>
      ))}
    </g>
  );
}

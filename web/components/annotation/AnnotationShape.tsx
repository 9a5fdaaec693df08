import { memo, type MouseEvent, type PointerEvent } from 'react';
import type { Annotation, InkToken } from '../../domain/drawings/annotations';
import type { LiveGestureStore, PointerClass } from '../../domain/annotation-canvas';
import { ArrowShape } from './ArrowShape';
import { ShapeOutline } from './ShapeOutline';
import { TextShape } from './TextShape';
import { shapePaint } from './shapePaint';
import { useLiveGeometry } from './useLiveGesture';

export interface AnnotationShapeProps {
  readonly annotation: Annotation;
  readonly store: LiveGestureStore;
  readonly defaultInk: InkToken;
  readonly drawingWidth: number;
  readonly drawingHeight: number;
  readonly scale: number;
  readonly pointer: PointerClass;
  readonly selected: boolean;
  readonly onPress: (event: PointerEvent<SVGGElement>, annotation: Annotation) => void;
  readonly onDoublePress: (event: MouseEvent<SVGGElement>, annotation: Annotation) => void;
}

/** One annotation, drawn with its live geometry while it is moved or resized; re-renders only when its own inputs change. */
export const AnnotationShape = memo(function AnnotationShape(props: AnnotationShapeProps) {
  const { annotation, store, defaultInk, drawingWidth, drawingHeight, scale, pointer, selected, onPress, onDoublePress } = props;
  const live = useLiveGeometry(store, annotation.id);
  const geometry = live ?? annotation.geometry;
  const paint = shapePaint(geometry, annotation.style, defaultInk, { width: drawingWidth, height: drawingHeight }, scale, pointer);
  let body;
  if (geometry.kind === 'text') {
    body = <TextShape geometry={geometry} text={annotation.text ?? ''} fontSize={annotation.style.fontSize} paint={paint} />;
  } else if (geometry.kind === 'arrow') {
    body = <ArrowShape geometry={geometry} paint={paint} scale={scale} />;
  } else {
    const round = geometry.kind === 'freehand' || geometry.kind === 'line' ? 'round' : undefined;
    const grabInside = pointer === 'coarse' && (geometry.kind === 'rect' || geometry.kind === 'ellipse');
    body = (
      <>
        {paint.halo !== null && (
          <ShapeOutline
            geometry={geometry}
            fill="none"
            stroke={paint.halo.color}
            strokeWidth={paint.halo.width}
            strokeLinecap={round}
            strokeLinejoin={round}
            pointerEvents="none"
          />
        )}
        <ShapeOutline
          geometry={geometry}
          fill="none"
          stroke={paint.color}
          strokeWidth={paint.strokeWidth}
          strokeDasharray={paint.dash}
          strokeLinecap={round}
          strokeLinejoin={round}
          pointerEvents="none"
        />
        {/* The hit outline is at least as wide as the stroke, so it alone takes the shape's hits. */}
        <ShapeOutline
          geometry={geometry}
          fill={grabInside ? 'transparent' : 'none'}
          stroke="transparent"
          strokeWidth={paint.hitWidth}
          strokeLinecap={round}
          strokeLinejoin={round}
          pointerEvents={grabInside ? 'all' : 'stroke'}
        />
      </>
    );
  }
  return (
    <g
      data-annotation-id={annotation.id}
      data-selected={selected ? 'true' : undefined}
      style={{ cursor: 'move' }}
      onPointerDown={(event) => onPress(event, annotation)}
      onDoubleClick={(event) => onDoublePress(event, annotation)}
    >
      {body}
    </g>
  );
});

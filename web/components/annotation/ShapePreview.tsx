import { colorTokenHex, effectiveStrokeWidth } from '../../domain/drawings/annotations';
import type { LiveGestureStore } from '../../domain/annotation-canvas';
import { ShapeOutline } from './ShapeOutline';
import { useLiveGesture } from './useLiveGesture';

/** The dashed outline of the shape being drawn (an arrow shows its head only once it exists). */
export function ShapePreview({ store }: { readonly store: LiveGestureStore }) {
  const gesture = useLiveGesture(store);
  if (gesture === null || gesture.live === null || gesture.previewStyle === null) return null;
  if (gesture.op.kind !== 'draw' && gesture.op.kind !== 'draw-freehand') return null;
  const geometry = gesture.live;
  if (geometry.kind === 'text') return null;
  const freehand = geometry.kind === 'freehand';
  return (
    <ShapeOutline
      geometry={geometry}
      data-annotation-preview={geometry.kind}
      fill="none"
      stroke={colorTokenHex(gesture.previewStyle.colorToken)}
      strokeWidth={effectiveStrokeWidth(gesture.previewStyle)}
      strokeDasharray="3 2"
      strokeLinecap={freehand ? 'round' : undefined}
      strokeLinejoin={freehand ? 'round' : undefined}
      pointerEvents="none"
    />
  );
}

import { useCallback, useEffect, useMemo, useRef, type PointerEvent as ReactPointerEvent, type RefObject } from 'react';
import { nextZ, type Annotation, type Point } from '../../domain/drawings/annotations';
import {
  addedEntry,
  beginMove,
  beginResize,
  createLiveGestureStore,
  dragGesture,
  endGesture,
  geometryEntry,
  mapPointer,
  newShapeStyle,
  pressOnBackground,
  type EditsSource,
  type LiveGesture,
  type LiveGestureStore,
  type SelectionHandle,
} from '../../domain/annotation-canvas';
import type { AnnotationCanvasProps } from './AnnotationCanvasProps';
import type { TouchWheelGuard } from './useTouchWheelGuard';

export interface CanvasGesture {
  readonly store: LiveGestureStore;
  /** Capture-phase press on the canvas: a second touch cancels the running gesture. */
  readonly onPressCapture: (event: ReactPointerEvent<SVGSVGElement>) => void;
  readonly onBackgroundPress: (event: ReactPointerEvent<SVGSVGElement>) => void;
  readonly onAnnotationPress: (event: ReactPointerEvent<SVGGElement>, annotation: Annotation) => void;
  readonly onHandlePress: (event: ReactPointerEvent<SVGGElement>, annotation: Annotation, handle: SelectionHandle) => void;
  /** Maps a client position to drawing pixels. */
  readonly toDrawing: (clientX: number, clientY: number) => Point;
  /**
   * Ends the running gesture where it stands, as its release would. A key command (save, copy,
   * undo...) calls it first: the engine hands keys and pointer events to the page on separate
   * queues, so a key pressed right after the release can arrive before it, and the command would
   * act on the drawing without the shape just drawn.
   */
  readonly settle: () => void;
}

interface GestureInputs {
  readonly props: RefObject<AnnotationCanvasProps>;
  readonly svg: RefObject<SVGSVGElement | null>;
  readonly scale: RefObject<number>;
  readonly edits: EditsSource;
  readonly wheelGuard: TouchWheelGuard;
}

/**
 * The pointer gestures of the canvas. Moves only write the live state and ask for one frame; the
 * release makes the one change of the gesture and pushes its undo entry. Moves and releases are
 * followed on the whole window, so a gesture may leave the canvas.
 */
export function useCanvasGesture({ props, svg, scale, edits, wheelGuard }: GestureInputs): CanvasGesture {
  const store = useMemo(createLiveGestureStore, []);
  const frame = useRef(0);

  const schedule = useCallback(() => {
    if (frame.current !== 0) return;
    frame.current = requestAnimationFrame(() => {
      frame.current = 0;
      store.publish();
    });
  }, [store]);

  const toDrawing = useCallback(
    (clientX: number, clientY: number): Point => {
      const element = svg.current;
      const { width, height } = props.current.drawing;
      if (element === null) return [0, 0];
      return mapPointer(clientX, clientY, element.getBoundingClientRect(), width, height);
    },
    [props, svg],
  );

  const begin = useCallback(
    (gesture: LiveGesture) => {
      // A gesture that a new mouse or pen press replaces ends without a change.
      store.set(gesture);
      wheelGuard.arm();
      schedule();
    },
    [store, schedule, wheelGuard],
  );

  const cancel = useCallback(() => {
    if (store.peek() === null) return;
    store.set(null);
    store.publish();
    wheelGuard.cancel();
  }, [store, wheelGuard]);

  const onPressCapture = useCallback(
    (event: ReactPointerEvent<SVGSVGElement>) => {
      const running = store.peek();
      if (running === null || event.pointerId === running.pointerId || event.pointerType !== 'touch') return;
      event.stopPropagation();
      event.preventDefault();
      cancel();
    },
    [store, cancel],
  );

  const onBackgroundPress = useCallback(
    (event: ReactPointerEvent<SVGSVGElement>) => {
      if (event.button !== 0) return;
      const { tool, pendingStyle, activeSizePreset, onSelectedIdChange } = props.current;
      const press = pressOnBackground(tool, toDrawing(event.clientX, event.clientY));
      if (press.kind === 'clear-selection') {
        if (props.current.selectedId !== null) onSelectedIdChange(null);
      } else if (press.kind === 'gesture') {
        begin({
          op: press.op,
          pointerId: event.pointerId,
          live: press.live,
          previewStyle: newShapeStyle(pendingStyle, activeSizePreset, scale.current),
        });
      }
    },
    [props, scale, toDrawing, begin],
  );

  const onAnnotationPress = useCallback(
    (event: ReactPointerEvent<SVGGElement>, annotation: Annotation) => {
      if (event.button !== 0 || props.current.tool !== 'select') return;
      event.stopPropagation();
      if (props.current.selectedId !== annotation.id) props.current.onSelectedIdChange(annotation.id);
      begin({
        op: beginMove(annotation.id, annotation.geometry, toDrawing(event.clientX, event.clientY)),
        pointerId: event.pointerId,
        live: null,
        previewStyle: null,
      });
    },
    [props, toDrawing, begin],
  );

  const onHandlePress = useCallback(
    (event: ReactPointerEvent<SVGGElement>, annotation: Annotation, handle: SelectionHandle) => {
      if (event.button !== 0) return;
      event.stopPropagation();
      const op = beginResize(annotation.id, annotation.geometry, handle);
      if (op !== null) begin({ op, pointerId: event.pointerId, live: null, previewStyle: null });
    },
    [begin],
  );

  const settle = useCallback(() => {
    const gesture = store.peek();
    if (gesture === null) return;
    const outcome = endGesture(gesture.op, gesture.live);
    const host = props.current;
    if (outcome.kind === 'add' && gesture.previewStyle !== null) {
      const id = crypto.randomUUID();
      const input = { type: outcome.geometry.kind, geometry: outcome.geometry, style: gesture.previewStyle, z: nextZ(host.annotations) };
      host.onAddAnnotation(id, input);
      host.pushUndo(addedEntry(edits, id, input));
    } else if (outcome.kind === 'update') {
      host.onUpdateAnnotation(outcome.id, { geometry: outcome.geometry });
      host.pushUndo(geometryEntry(edits, outcome.id, outcome.origin, outcome.geometry));
    }
    store.set(null);
    store.publish();
    wheelGuard.complete();
  }, [store, props, edits, wheelGuard]);

  useEffect(() => {
    const onMove = (event: PointerEvent) => {
      const gesture = store.peek();
      if (gesture === null || event.pointerId !== gesture.pointerId) return;
      const { op, live } = dragGesture(gesture.op, toDrawing(event.clientX, event.clientY), event.shiftKey);
      store.set({ ...gesture, op, live });
      schedule();
    };
    const onUp = (event: PointerEvent) => {
      const gesture = store.peek();
      if (gesture === null || event.pointerId !== gesture.pointerId) return;
      settle();
    };
    const onCancel = (event: PointerEvent) => {
      const gesture = store.peek();
      if (gesture !== null && event.pointerId === gesture.pointerId) cancel();
    };
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onUp);
    window.addEventListener('pointercancel', onCancel);
    return () => {
      window.removeEventListener('pointermove', onMove);
      window.removeEventListener('pointerup', onUp);
      window.removeEventListener('pointercancel', onCancel);
      if (frame.current !== 0) cancelAnimationFrame(frame.current);
      frame.current = 0;
    };
  }, [store, toDrawing, schedule, cancel, settle]);

  return { store, onPressCapture, onBackgroundPress, onAnnotationPress, onHandlePress, toDrawing, settle };
}

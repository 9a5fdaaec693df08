import { useCallback, useLayoutEffect, useMemo, useRef, useState, type MouseEvent, type Ref } from 'react';
import type { Annotation } from '../../domain/drawings/annotations';
import type { AnnotationEdits } from '../../domain/annotation-canvas';
import type { AnnotationCanvasProps } from './AnnotationCanvasProps';
import { AnnotationShape } from './AnnotationShape';
import { CanvasBackdropLayer } from './CanvasBackdropLayer';
import { SelectionFrame } from './SelectionFrame';
import { ShapePreview } from './ShapePreview';
import { TextEditorField } from './TextEditorField';
import { drawingPanelClasses } from './drawingPanelClasses';
import { useCanvasGesture } from './useCanvasGesture';
import { useCanvasKeys } from './useCanvasKeys';
import { useCanvasScale } from './useCanvasScale';
import { useCoarsePointer } from './useCoarsePointer';
import { useDragHitPause } from './useDragHitPause';
import { useLatest } from './useLatest';
import { useTextEditing } from './useTextEditing';
import { useTouchWheelGuard } from './useTouchWheelGuard';
import './annotation.css';

function assignRef<T>(ref: Ref<T> | undefined, value: T | null): void {
  if (typeof ref === 'function') ref(value);
  else if (ref !== null && ref !== undefined) (ref as { current: T | null }).current = value;
}

/**
 * The interactive SVG canvas: shows the backdrop and the host's annotations, draws, selects,
 * moves, resizes, edits text and deletes, and reports each finished change to the host.
 */
export function AnnotationCanvas(props: AnnotationCanvasProps) {
  const { drawing, annotations, defaultInkToken, canvasRect, backdrop, tool, selectedId, canvasRef } = props;
  const latest = useLatest(props);
  const svgRef = useRef<SVGSVGElement | null>(null);
  const [svg, setSvg] = useState<SVGSVGElement | null>(null);
  const scale = useCanvasScale(svg, drawing.width);
  const scaleRef = useLatest(scale);
  const pointer = useCoarsePointer(svg) ? 'coarse' : 'fine';
  const wheelGuard = useTouchWheelGuard();
  const [box, setBox] = useState<HTMLDivElement | null>(null);
  useDragHitPause(svg, box);
  const edits = useCallback(
    (): AnnotationEdits => ({
      add: latest.current.onAddAnnotation,
      update: latest.current.onUpdateAnnotation,
      tombstone: latest.current.onTombstoneAnnotation,
    }),
    [latest],
  );
  const gesture = useCanvasGesture({ props: latest, svg: svgRef, scale: scaleRef, edits, wheelGuard });
  const text = useTextEditing(latest, scaleRef, edits);
  useCanvasKeys(latest, edits, gesture.store, gesture.settle);

  const setSvgElement = useCallback((element: SVGSVGElement | null) => {
    svgRef.current = element;
    setSvg(element);
  }, []);
  useLayoutEffect(() => {
    assignRef(canvasRef, svg);
    return () => assignRef(canvasRef, null);
  }, [canvasRef, svg]);

  const { openNew, openExisting } = text;
  const { toDrawing } = gesture;
  const onClick = useCallback(
    (event: MouseEvent<SVGSVGElement>) => {
      if (event.button !== 0 || latest.current.tool !== 'text') return;
      const [x, y] = toDrawing(event.clientX, event.clientY);
      openNew(x, y);
    },
    [latest, toDrawing, openNew],
  );
  const onDoublePress = useCallback(
    (event: MouseEvent<SVGGElement>, annotation: Annotation) => {
      const host = latest.current;
      if (host.tool !== 'select' || annotation.geometry.kind !== 'text') return;
      event.stopPropagation();
      if (host.selectedId !== annotation.id) host.onSelectedIdChange(annotation.id);
      openExisting(annotation);
    },
    [latest, openExisting],
  );

  const selected = useMemo(
    () => (selectedId === null ? null : (annotations.find((a) => a.id === selectedId) ?? null)),
    [annotations, selectedId],
  );

  return (
    <div className={drawingPanelClasses.root}>
      <div
        ref={setBox}
        className={drawingPanelClasses.canvasBox}
        style={{ left: canvasRect.left, top: canvasRect.top, width: canvasRect.width, height: canvasRect.height }}
      >
        <svg
          ref={setSvgElement}
          className={drawingPanelClasses.svgCanvas}
          viewBox={`0 0 ${drawing.width} ${drawing.height}`}
          preserveAspectRatio="none"
          data-tool={tool}
          data-pointer={pointer}
          onPointerDownCapture={gesture.onPressCapture}
          onPointerDown={gesture.onBackgroundPress}
          onClick={onClick}
          onContextMenu={(event) => event.preventDefault()}
        >
          <CanvasBackdropLayer backdrop={backdrop} width={drawing.width} height={drawing.height} />
          {annotations.map((annotation) => (
            <AnnotationShape
              key={annotation.id}
              annotation={annotation}
              store={gesture.store}
              defaultInk={defaultInkToken}
              drawingWidth={drawing.width}
              drawingHeight={drawing.height}
              scale={scale}
              pointer={pointer}
              selected={annotation.id === selectedId}
              onPress={gesture.onAnnotationPress}
              onDoublePress={onDoublePress}
            />
          ))}
          <ShapePreview store={gesture.store} />
          {selected !== null && (
            <SelectionFrame
              annotation={selected}
              store={gesture.store}
              scale={scale}
              pointer={pointer}
              onHandlePress={gesture.onHandlePress}
            />
          )}
          {text.field !== null && (
            <TextEditorField
              field={text.field}
              drawingWidth={drawing.width}
              drawingHeight={drawing.height}
              onChange={text.change}
              onCommit={text.commit}
              onCancel={text.cancel}
            />
          )}
        </svg>
      </div>
    </div>
  );
}

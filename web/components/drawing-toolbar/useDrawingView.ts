import { useMemo } from 'react';
import {
  canvasRectAt,
  scrollContentSize,
  tooShortIconOnlyFor,
  type Size,
  type StripLayout,
  type ZoomRect,
} from '../../domain/drawing-zoom';
import { useDrawingZoom, type DrawingZoom } from './useDrawingZoom';
import { useObservedSize } from './useObservedSize';
import { usePinchZoom } from './usePinchZoom';
import { useStripLayout } from './useStripLayout';
import { useTooShort } from './useTooShort';

export interface DrawingViewOptions {
  /** The drawing shown; another one starts again at its fit. */
  readonly drawingId?: string;
  readonly drawingWidth: number;
  readonly drawingHeight: number;
  /** Edit mode on a live drawing (the panel's mode, before the too-short rule). */
  readonly editMode: boolean;
  readonly trashed: boolean;
  readonly dirty: boolean;
  readonly fullscreen: boolean;
  /** The panel offers a window action (open in window, or return to the main window). */
  readonly windowActionOffered: boolean;
}

/** How a drawing is shown in its panel: the zoom, the canvas box, the strip's rows and the too-short state. */
export interface DrawingView {
  readonly zoom: DrawingZoom;
  /** The canvas box in the scroll content, null before the first fit. */
  readonly canvasRect: ZoomRect | null;
  /** The size of the scroll content holding the canvas, null with the canvas box. */
  readonly contentSize: Size | null;
  readonly drawing: Size;
  readonly tooShort: boolean;
  readonly tooShortIconOnly: boolean;
  readonly stripLayout: StripLayout;
  /** Editing in place: edit mode, live and tall enough. */
  readonly editing: boolean;
  /** The element whose width lays out the strip (the panel's chrome). */
  readonly chromeRef: (element: HTMLElement | null) => void;
  readonly stripRef: (element: HTMLElement | null) => void;
  readonly scrollRef: (element: HTMLElement | null) => void;
  readonly scrollArea: HTMLElement | null;
}

export function useDrawingView(options: DrawingViewOptions): DrawingView {
  const { drawingId, drawingWidth, drawingHeight, editMode, trashed, dirty, fullscreen, windowActionOffered } = options;
  const drawing = useMemo(() => ({ width: drawingWidth, height: drawingHeight }), [drawingWidth, drawingHeight]);
  const [chromeRef, chromeSize] = useObservedSize('content');
  const [stripRef, stripSize] = useObservedSize('border');
  const [scrollRef, viewport, scrollArea] = useObservedSize('content');

  const zoom = useDrawingZoom(drawing, viewport, scrollArea, drawingId);
  usePinchZoom(scrollArea, zoom.zoom, zoom.request);

  const chromeWidth = chromeSize?.width ?? null;
  const stripLayout = useStripLayout(chromeWidth);
  const wouldEdit = editMode && !trashed;
  const tooShort = useTooShort({
    viewportHeight: viewport?.height ?? null,
    stripHeight: stripSize?.height ?? null,
    extraRows: stripLayout.rows.length,
    editMode: wouldEdit,
    fullscreen,
  });
  const editing = wouldEdit && !tooShort;

  const canvasRect = useMemo(
    () => (zoom.zoom === null || viewport === null ? null : canvasRectAt(drawing, viewport, zoom.zoom)),
    [zoom.zoom, viewport, drawing],
  );
  const contentSize = useMemo(
    () => (canvasRect === null || viewport === null ? null : scrollContentSize(canvasRect, viewport)),
    [canvasRect, viewport],
  );
  const tooShortIconOnly = chromeWidth !== null && tooShortIconOnlyFor(chromeWidth, { windowAction: windowActionOffered, dirty, trashed });

  return {
    zoom,
    canvasRect,
    contentSize,
    drawing,
    tooShort,
    tooShortIconOnly,
    stripLayout,
    editing,
    chromeRef,
    stripRef,
    scrollRef,
    scrollArea,
  };
}

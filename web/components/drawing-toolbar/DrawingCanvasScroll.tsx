import type { ReactNode } from 'react';
import type { DrawingTool } from '../../domain/annotation-canvas';
import type { DrawingView } from './useDrawingView';
import { useCtrlWheelZoom } from './useCtrlWheelZoom';
import { usePanDrag } from './usePanDrag';

export interface DrawingCanvasScrollProps {
  readonly view: DrawingView;
  readonly tool: DrawingTool;
  /** The canvas, placed at `view.canvasRect` inside the scrolled content. */
  readonly children?: ReactNode;
}

/** The panel's canvas area: it scrolls, zooms with Ctrl+wheel and pinch, and pans. */
export function DrawingCanvasScroll({ view, tool, children }: DrawingCanvasScrollProps) {
  useCtrlWheelZoom(view.scrollArea, view.zoom.request);
  const pan = usePanDrag(tool === 'pan');
  const content = view.contentSize;
  return (
    <div
      ref={view.scrollRef}
      className="kelpa-drawing-scroll"
      data-drawing-canvas-scroll="true"
      data-pan-tool={tool === 'pan' ? 'true' : undefined}
      tabIndex={-1}
      {...pan}
    >
      {content !== null && (
        <div className="kelpa-drawing-scrollContent" style={{ width: content.width, height: content.height }}>
          {children}
        </div>
      )}
    </div>
  );
}

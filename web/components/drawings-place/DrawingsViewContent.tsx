import { useImperativeHandle, useRef, type ReactNode, type Ref } from 'react';
import type { DrawingsArrangement, GalleryZoom } from '../../domain/drawings-gallery';
import type { Grouping, WeekStart } from '../../domain/notes-place';
import type { DrawingsViewMode } from '../../platform/settings';
import type { ScrollMemory } from '../list-place/useVirtualScroll';
import type { DrawingCardContext } from './drawingCardContext';
import { DrawingsGallery, type DrawingsGalleryHandle } from './DrawingsGallery';
import { DrawingsList, type DrawingsListHandle } from './DrawingsList';
import { useGalleryZoomInput } from './useGalleryZoomInput';

export interface DrawingsViewHandle {
  rememberAnchor(): void;
  scrollToPeriod(periodKey: string): void;
}

export interface DrawingsViewContentProps {
  readonly mode: DrawingsViewMode;
  readonly step: GalleryZoom;
  readonly onStep: (step: GalleryZoom) => void;
  readonly arrangement: DrawingsArrangement;
  readonly grouping: Grouping | null;
  readonly weekStart: WeekStart;
  readonly context: DrawingCardContext;
  readonly emptyContent: ReactNode;
  readonly scrollMemory: ScrollMemory;
  readonly memoryKey: string;
  readonly measureKey: string;
  readonly handleRef: Ref<DrawingsViewHandle>;
}

/** The view's container (zoom keys and Ctrl+wheel in gallery mode) around the gallery or the list. */
export function DrawingsViewContent(props: DrawingsViewContentProps) {
  const { mode, step, onStep, arrangement, grouping, weekStart, context, emptyContent, scrollMemory, memoryKey } = props;
  const containerRef = useRef<HTMLDivElement | null>(null);
  const gallery = useRef<DrawingsGalleryHandle | null>(null);
  const list = useRef<DrawingsListHandle | null>(null);
  const zoomInput = useGalleryZoomInput(containerRef, mode === 'gallery', step, onStep);
  useImperativeHandle(
    props.handleRef,
    () => ({
      rememberAnchor: () => gallery.current?.rememberAnchor(),
      scrollToPeriod: (key: string) => (mode === 'gallery' ? gallery.current : list.current)?.scrollToPeriod(key),
    }),
    [mode],
  );
  return (
    <div ref={containerRef} className="drawingsView" data-drawings-gallery={mode} onKeyDown={zoomInput.onKeyDown}>
      {mode === 'gallery' ? (
        <DrawingsGallery
          pinned={arrangement.pinned}
          others={arrangement.others}
          step={step}
          grouping={grouping}
          weekStart={weekStart}
          context={context}
          emptyContent={emptyContent}
          scrollMemory={scrollMemory}
          memoryKey={memoryKey}
          handleRef={gallery}
        />
      ) : (
        <DrawingsList
          entries={arrangement.entries}
          grouping={grouping}
          weekStart={weekStart}
          context={context}
          emptyContent={emptyContent}
          scrollMemory={scrollMemory}
          memoryKey={memoryKey}
          measureKey={props.measureKey}
          handleRef={list}
        />
      )}
    </div>
  );
}

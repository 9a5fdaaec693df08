import { useCallback, useEffect, useImperativeHandle, useLayoutEffect, useMemo, useRef, type ReactNode, type Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { useListRef } from 'react-window';
import {
  buildGalleryRows,
  GALLERY_ZOOM_TARGET,
  galleryRowIndexOf,
  galleryRowKey,
  galleryRowPitch,
  galleryRowTop,
  periodHeaderIndex,
  scrollAnchorOf,
  type GalleryItem,
  type GalleryRow,
  type GalleryZoom,
} from '../../domain/drawings-gallery';
import type { Grouping, WeekStart } from '../../domain/notes-place';
import { useElementWidth } from '../kit/useElementWidth';
import { PeriodHeader } from '../list-place/PeriodHeader';
import type { ScrollMemory } from '../list-place/useVirtualScroll';
import { DrawingCard } from './DrawingCard';
import type { DrawingCardContext } from './drawingCardContext';
import { DrawingsVirtualList } from './DrawingsVirtualList';
import { useScrollSettle } from './useScrollSettle';

/** The custom property that reserves room at the right of a place's content. */
const PAD_RIGHT = '--kelpa-content-pad-right';

/** The width rows may fill: the container's width less its right padding property. */
function usableWidth(element: HTMLElement): number {
  const pad = Number.parseFloat(getComputedStyle(element).getPropertyValue(PAD_RIGHT));
  return Math.max(0, element.clientWidth - (Number.isFinite(pad) ? pad : 0));
}

// Rows mounted beyond each edge of the view. A fast scroll jumps past them anyway and mounts a whole
// new screen each frame, paying for every row mounted beyond it; one row is enough for a slow scroll
// not to show empty space at the edge.
const GALLERY_OVERSCAN = 1;

export interface DrawingsGalleryHandle {
  /** The first drawing of the row at the top, remembered so the next layout keeps it in view. */
  rememberAnchor(): void;
  scrollToPeriod(periodKey: string): void;
}

export interface DrawingsGalleryProps {
  readonly pinned: readonly GalleryItem[];
  readonly others: readonly GalleryItem[] | ReadonlyMap<string, readonly GalleryItem[]>;
  readonly step: GalleryZoom;
  readonly grouping: Grouping | null;
  readonly weekStart: WeekStart;
  readonly context: DrawingCardContext;
  readonly emptyContent: ReactNode;
  readonly scrollMemory: ScrollMemory;
  readonly memoryKey: string;
  readonly handleRef?: Ref<DrawingsGalleryHandle>;
}

const galleryRowClass = (row: GalleryRow) => (row.kind === 'row' ? 'drawingsGalleryRow drawingsCardRow' : 'drawingsGalleryRow');

/** The drawings as justified rows of thumbnails in a virtual list, with section and period headers. */
export function DrawingsGallery(props: DrawingsGalleryProps) {
  const { pinned, others, step, grouping, weekStart, context, emptyContent } = props;
  const { t } = useTranslation();
  const areaRef = useRef<HTMLDivElement | null>(null);
  const width = useElementWidth(areaRef, usableWidth);
  // Cards the scroll only passes by read no thumbnail: their reads wait until the gallery stands still.
  const settle = useScrollSettle(areaRef);
  const target = GALLERY_ZOOM_TARGET[step];
  const rows = useMemo(() => buildGalleryRows({ pinned, others, width, target }), [pinned, others, width, target]);
  const listRef = useListRef(null);
  const rowsRef = useRef(rows);
  rowsRef.current = rows;
  const targetRef = useRef(target);
  targetRef.current = target;
  const anchor = useRef<string | null>(null);

  // After a zoom step the row holding the remembered drawing goes to the top at once.
  useLayoutEffect(() => {
    const id = anchor.current;
    const element = listRef.current?.element ?? null;
    if (id === null || element === null || rows.length === 0) return;
    anchor.current = null;
    const index = galleryRowIndexOf(rows, id);
    if (index < 0) return;
    const top = galleryRowTop(rows, index, target);
    element.scrollTop = top;
    props.scrollMemory.set(props.memoryKey, top);
  }, [rows, target, listRef, props.scrollMemory, props.memoryKey]);

  useImperativeHandle(
    props.handleRef,
    () => ({
      rememberAnchor() {
        const offset = listRef.current?.element?.scrollTop ?? 0;
        anchor.current = scrollAnchorOf(rowsRef.current, offset, targetRef.current);
      },
      scrollToPeriod(periodKey: string) {
        const index = periodHeaderIndex(rowsRef.current, periodKey);
        if (index >= 0) listRef.current?.scrollToRow({ index, align: 'start' });
      },
    }),
    [listRef],
  );

  const render = useCallback(
    (row: GalleryRow, index: number): ReactNode => {
      if (row.kind === 'section') {
        return (
          <div className="sectionLabel drawingsSectionLabel" data-drawings-section={row.section}>
            {t(row.section === 'pinned' ? 'notesGrid.pinnedSection' : 'notesGrid.otherSection')}
          </div>
        );
      }
      if (row.kind === 'period') {
        return grouping === null ? null : (
          <PeriodHeader periodKey={row.periodKey} granularity={grouping.granularity} weekStart={weekStart} afterRows={index > 0} />
        );
      }
      // The cards sit in the virtual row itself: no wrapper of their own.
      return row.items.map((cell) => (
        <DrawingCard key={cell.id} id={cell.id} width={cell.width} height={row.height} context={context} gate={settle} />
      ));
    },
    [t, grouping, weekStart, context, settle],
  );
  const rowHeight = useCallback((index: number, list: readonly GalleryRow[]) => galleryRowPitch(list[index], target), [target]);

  const empty = pinned.length === 0 && (others instanceof Map ? others.size === 0 : (others as readonly GalleryItem[]).length === 0);
  useEffect(() => {
    if (!empty) performance.mark('kelpa:drawings-gallery-rows');
  }, [empty]);
  return (
    <DrawingsVirtualList
      items={rows}
      render={render}
      keyOf={galleryRowKey}
      rowHeight={rowHeight}
      overscan={GALLERY_OVERSCAN}
      listRef={listRef}
      viewMode="gallery"
      label="drawings-gallery"
      listClassName="drawingsGallery"
      rowClassName={galleryRowClass}
      testId="drawings-gallery-list"
      empty={empty}
      emptyContent={emptyContent}
      scrollMemory={props.scrollMemory}
      memoryKey={props.memoryKey}
      areaRef={areaRef}
      onFocus={(event) => {
        context.focusMemory.id = (event.target as Element).getAttribute('data-drawing-card');
      }}
      onBlur={(event) => {
        const next = event.relatedTarget;
        if (next instanceof Node && !event.currentTarget.contains(next)) context.focusMemory.id = null;
      }}
    />
  );
}

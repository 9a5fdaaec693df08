import { useCallback, useImperativeHandle, useLayoutEffect, useMemo, useRef, type ReactNode, type Ref } from 'react';
import { List, useDynamicRowHeight, useListRef, type RowComponentProps } from 'react-window';
import {
  chunkIntoCards,
  closestPeriodKey,
  gridTracks,
  placeRowKey,
  rowIndexOf,
  splitPinnedBlock,
  type Grouping,
  type PlaceRow,
  type WeekStart,
} from '../../domain/notes-place';
import { noteBodyLinesSetting, useSetting } from '../../platform/settings';
import type { CardContext } from '../list-place/cardContext';
import { NoteItem } from './NoteItem';
import { PeriodHeader } from '../list-place/PeriodHeader';
import { PinnedBlockPart } from '../list-place/PinnedBlockPart';
import { PinnedSorting } from '../list-place/PinnedSorting';
import { SortableNote } from './SortableNote';
import { useElementWidth } from '../kit/useElementWidth';
import { useVirtualScroll, type ScrollMemory } from '../list-place/useVirtualScroll';

/**
 * Grid rows: estimated 260 px, 16 px below each card row, 1 row of overscan (a row of cards is
 * about a quarter of a screen; every row kept beyond the screen is a row of cards to mount on
 * each jump of the scroll).
 */
const GRID_ROW_ESTIMATE_PX = 260;
const GRID_OVERSCAN = 1;
/** List rows: the extra-small control height 24, twice the small spacing 12, and 1; 4 rows of overscan. */
const LIST_ROW_ESTIMATE_PX = 49;
const LIST_OVERSCAN = 4;
/** The horizontal padding of the list area around the grid. */
const GRID_SIDE_PADDING_PX = 24;

export interface NotesViewHandle {
  /** Scrolls to the period's header, or the closest header of the same granularity. */
  scrollToPeriod(periodKey: string): void;
}

export interface NotesRowsViewProps {
  readonly mode: 'grid' | 'list';
  /** The rows in list form (one note per row); the grid chunks them by its column count. */
  readonly rows: readonly PlaceRow[];
  readonly context: CardContext;
  readonly grouping: Grouping | null;
  readonly weekStart: WeekStart;
  readonly pinnedDraggable: boolean;
  readonly onReorder: (id: string, beforeId: string | null, afterId: string | null) => void;
  /** False for the open notes: every card in one plain grid. */
  readonly virtualized: boolean;
  readonly emptyContent: ReactNode;
  readonly scrollMemory: ScrollMemory;
  readonly memoryKey: string;
  readonly scrollKey: string;
  readonly activeNoteId: string | null;
  /** Changes of this key (grouping, order, pinned flag, result) drop the measured heights. */
  readonly measureKey: string;
  readonly handleRef?: Ref<NotesViewHandle>;
  /**
   * Told the grid's column count as it changes with the width (null for the list): rows built for
   * it come as they are, where list rows are chunked into card rows on every new list.
   */
  readonly onColumns?: (columns: number | null) => void;
}

const NO_PINNED: readonly string[] = [];

interface RowProps {
  readonly rows: readonly PlaceRow[];
  readonly render: (row: PlaceRow, index: number) => ReactNode;
}

function Row({ index, style, ariaAttributes, rows, render }: RowComponentProps<RowProps>) {
  const row = rows[index];
  if (row === undefined) return null;
  return (
    <div style={style} {...ariaAttributes} className="notesVirtualRow">
      {render(row, index)}
    </div>
  );
}

/** The notes of a place as a virtual grid of card rows or a virtual list, with the pinned block and period headers. */
export function NotesRowsView(props: NotesRowsViewProps) {
  const { mode, rows: listRows, context, grouping, weekStart, pinnedDraggable, onReorder, virtualized, emptyContent } = props;
  const bodyLines = useSetting(noteBodyLinesSetting);
  const areaRef = useRef<HTMLDivElement | null>(null);
  const width = useElementWidth(areaRef);
  const tracks = gridTracks(Math.max(0, width - 2 * GRID_SIDE_PADDING_PX));
  const columns = mode === 'grid' ? tracks.columns : null;
  const { onColumns } = props;
  const measured = columns === null || width > 0;
  useLayoutEffect(() => {
    if (measured) onColumns?.(columns);
  }, [onColumns, columns, measured]);
  // The pinned block scrolls row by row like the others: only its rows on screen are mounted.
  const rows = useMemo(
    () => splitPinnedBlock(columns === null ? listRows : chunkIntoCards(listRows, columns), columns ?? 1),
    [listRows, columns],
  );
  const pinnedOrder = listRows[0]?.kind === 'pinned' ? listRows[0].itemIds : NO_PINNED;
  const listRef = useListRef(null);
  const rowHeight = useDynamicRowHeight({
    defaultRowHeight: mode === 'grid' ? GRID_ROW_ESTIMATE_PX : LIST_ROW_ESTIMATE_PX,
    key: `${props.measureKey}:${columns ?? 'list'}`,
  });

  const rowsRef = useRef(rows);
  rowsRef.current = rows;
  const activeId = props.activeNoteId;
  const activeRowIndex = useCallback(() => (activeId === null ? -1 : rowIndexOf(rowsRef.current, activeId)), [activeId]);
  useVirtualScroll({
    listRef,
    label: mode === 'grid' ? 'notes-grid' : 'notes-list',
    memory: props.scrollMemory,
    memoryKey: props.memoryKey,
    scrollKey: `${props.scrollKey}:${activeId ?? ''}`,
    activeRowIndex,
  });

  useImperativeHandle(
    props.handleRef,
    () => ({
      scrollToPeriod(periodKey: string) {
        if (grouping === null) return;
        const headers = rowsRef.current.flatMap((row) => (row.kind === 'header' ? [row.periodKey] : []));
        const target = closestPeriodKey(periodKey, headers, grouping.granularity, grouping.weekStart);
        const index = rowsRef.current.findIndex((row) => row.kind === 'header' && row.periodKey === target);
        if (index >= 0) listRef.current?.scrollToRow({ index, align: 'start' });
      },
    }),
    [grouping, listRef],
  );

  const lastIndex = rows.length - 1;
  const render = useCallback(
    (row: PlaceRow, index: number): ReactNode => {
      switch (row.kind) {
        case 'pinned':
        case 'pinnedRow':
          return (
            <PinnedBlockPart
              ids={row.itemIds}
              order={pinnedOrder}
              className={row.kind === 'pinnedRow' && !row.last ? 'notesPinnedBlock notesPinnedBlockJoined' : 'notesPinnedBlock'}
              marker={{ 'data-pinned-block': '' }}
              labels
              first={row.kind === 'pinned' || row.first}
              last={row.kind === 'pinned' || row.last}
              hasOthers={row.hasOthers}
              sortable={pinnedDraggable}
              endsList={index === lastIndex}
              renderItem={(item) =>
                item.sortable ? (
                  <SortableNote
                    id={item.id}
                    mode={mode}
                    context={context}
                    disabled={false}
                    dropIndicator={item.dropIndicator}
                    isLastRow={item.isLast}
                    virtualized={virtualized}
                  />
                ) : (
                  <NoteItem id={item.id} mode={mode} context={context} isLastRow={item.isLast} virtualized={virtualized} />
                )
              }
              frame={(items) => (
                <div
                  className={mode === 'grid' ? 'notesCardRow' : 'notesPinnedRows'}
                  style={mode === 'grid' ? { gridTemplateColumns: tracks.template } : undefined}
                >
                  {items}
                </div>
              )}
            />
          );
        case 'header':
          return grouping === null ? null : (
            <PeriodHeader periodKey={row.periodKey} granularity={grouping.granularity} weekStart={weekStart} afterRows={index > 0} />
          );
        case 'cards':
          return (
            <div className="notesCardRow" style={{ gridTemplateColumns: tracks.template }}>
              {row.itemIds.map((id) => (
                <NoteItem key={id} id={id} mode="grid" context={context} virtualized={virtualized} />
              ))}
            </div>
          );
        case 'note':
          return <NoteItem id={row.itemId} mode="list" context={context} isLastRow={index === lastIndex} virtualized={virtualized} />;
      }
    },
    [mode, context, tracks.template, pinnedOrder, pinnedDraggable, lastIndex, virtualized, grouping, weekStart],
  );
  const rowProps = useMemo<RowProps>(() => ({ rows, render }), [rows, render]);
  const keyOf = useCallback((index: number, p: RowProps) => {
    const row = p.rows[index];
    return row === undefined ? index : placeRowKey(row);
  }, []);

  let content: ReactNode;
  if (rows.length === 0) content = <div className="notesListEmpty">{emptyContent}</div>;
  else if (!virtualized)
    content = (
      <div className="notesPlainGrid">
        {rows.map((row, index) => (
          <div key={placeRowKey(row)}>{render(row, index)}</div>
        ))}
      </div>
    );
  else
    content = (
      <List
        className={mode === 'grid' ? 'notesGrid' : 'notesList'}
        listRef={listRef}
        rowComponent={Row}
        rowCount={rows.length}
        rowHeight={rowHeight}
        rowProps={rowProps}
        rowKey={keyOf}
        overscanCount={mode === 'grid' ? GRID_OVERSCAN : LIST_OVERSCAN}
        data-testid={mode === 'grid' ? 'notes-grid' : 'notes-list'}
      />
    );
  const renderOverlay = useCallback(
    (id: string) => (
      <div className="notesDragOverlay">
        <NoteItem id={id} mode={mode} context={context} virtualized />
      </div>
    ),
    [mode, context],
  );
  return (
    <div ref={areaRef} className="notesArea" data-view-mode={mode} style={{ ['--kelpa-note-body-lines' as string]: bodyLines }}>
      <PinnedSorting
        ids={pinnedOrder}
        renderOverlay={renderOverlay}
        {...(pinnedDraggable ? { onMove: onReorder } : {})}
        {...(context.openMenuAt !== undefined ? { openMenuAt: context.openMenuAt } : {})}
      >
        {content}
      </PinnedSorting>
    </div>
  );
}

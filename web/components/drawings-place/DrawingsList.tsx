import { useCallback, useImperativeHandle, useMemo, useRef, type ReactNode, type Ref } from 'react';
import { List, useDynamicRowHeight, useListRef, type RowComponentProps } from 'react-window';
import { closestPeriodKey, type Grouping, type WeekStart } from '../../domain/notes-place';
import { PeriodHeader } from '../notes/PeriodHeader';
import { useVirtualScroll, type ScrollMemory } from '../notes/useVirtualScroll';
import type { DrawingCardContext } from './drawingCardContext';
import { DrawingListRow } from './DrawingListRow';

export const DRAWING_ROW_ESTIMATE_PX = 57;
export const DRAWING_LIST_OVERSCAN = 8;

export type DrawingListEntry = { readonly kind: 'header'; readonly periodKey: string } | { readonly kind: 'drawing'; readonly id: string };

export interface DrawingsListHandle {
  scrollToPeriod(periodKey: string): void;
}

export interface DrawingsListProps {
  readonly entries: readonly DrawingListEntry[];
  readonly grouping: Grouping | null;
  readonly weekStart: WeekStart;
  readonly context: DrawingCardContext;
  readonly emptyContent: ReactNode;
  readonly scrollMemory: ScrollMemory;
  readonly memoryKey: string;
  readonly measureKey: string;
  readonly handleRef?: Ref<DrawingsListHandle>;
}

interface RowProps {
  readonly entries: readonly DrawingListEntry[];
  readonly render: (entry: DrawingListEntry, index: number) => ReactNode;
}

function Row({ index, style, ariaAttributes, entries, render }: RowComponentProps<RowProps>) {
  const entry = entries[index];
  if (entry === undefined) return null;
  return (
    <div style={style} {...ariaAttributes} className="notesVirtualRow">
      {render(entry, index)}
    </div>
  );
}

/** The drawings as a virtual list of measured rows, period headers interleaved when grouped. */
export function DrawingsList(props: DrawingsListProps) {
  const { entries, grouping, weekStart, context, emptyContent } = props;
  const listRef = useListRef(null);
  const rowHeight = useDynamicRowHeight({ defaultRowHeight: DRAWING_ROW_ESTIMATE_PX, key: props.measureKey });
  const entriesRef = useRef(entries);
  entriesRef.current = entries;
  useVirtualScroll({
    listRef,
    label: 'drawings-list',
    memory: props.scrollMemory,
    memoryKey: props.memoryKey,
    scrollKey: props.memoryKey,
    activeRowIndex: () => -1,
  });
  useImperativeHandle(
    props.handleRef,
    () => ({
      scrollToPeriod(periodKey: string) {
        if (grouping === null) return;
        const headers = entriesRef.current.flatMap((entry) => (entry.kind === 'header' ? [entry.periodKey] : []));
        const wanted = closestPeriodKey(periodKey, headers, grouping.granularity, grouping.weekStart);
        const index = entriesRef.current.findIndex((entry) => entry.kind === 'header' && entry.periodKey === wanted);
        if (index >= 0) listRef.current?.scrollToRow({ index, align: 'start' });
      },
    }),
    [grouping, listRef],
  );
  const lastIndex = entries.length - 1;
  const render = useCallback(
    (entry: DrawingListEntry, index: number): ReactNode => {
      if (entry.kind === 'header') {
        return grouping === null ? null : (
          <PeriodHeader periodKey={entry.periodKey} granularity={grouping.granularity} weekStart={weekStart} afterRows={index > 0} />
        );
      }
      return <DrawingListRow id={entry.id} isLastRow={index === lastIndex} context={context} />;
    },
    [grouping, weekStart, context, lastIndex],
  );
  const rowProps = useMemo<RowProps>(() => ({ entries, render }), [entries, render]);
  const keyOf = useCallback((index: number, p: RowProps) => {
    const entry = p.entries[index];
    if (entry === undefined) return index;
    return entry.kind === 'header' ? `header:${entry.periodKey}` : entry.id;
  }, []);
  return (
    <div className="drawingsArea" data-view-mode="list">
      {entries.length === 0 ? (
        <div className="notesListEmpty">{emptyContent}</div>
      ) : (
        <List
          className="drawingsList"
          listRef={listRef}
          rowComponent={Row}
          rowCount={entries.length}
          rowHeight={rowHeight}
          rowProps={rowProps}
          rowKey={keyOf}
          overscanCount={DRAWING_LIST_OVERSCAN}
          data-testid="drawings-list"
        />
      )}
    </div>
  );
}

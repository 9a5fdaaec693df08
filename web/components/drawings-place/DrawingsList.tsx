import { useCallback, useImperativeHandle, useRef, type ReactNode, type Ref } from 'react';
import { useDynamicRowHeight, useListRef } from 'react-window';
import { closestPeriodKey, type Grouping, type WeekStart } from '../../domain/notes-place';
import { PeriodHeader } from '../list-place/PeriodHeader';
import type { ScrollMemory } from '../list-place/useVirtualScroll';
import type { DrawingCardContext } from './drawingCardContext';
import { DrawingListRow } from './DrawingListRow';
import { DrawingsVirtualList } from './DrawingsVirtualList';

const DRAWING_ROW_ESTIMATE_PX = 57;
const DRAWING_LIST_OVERSCAN = 8;

export type DrawingListEntry = { readonly kind: 'header'; readonly periodKey: string } | { readonly kind: 'drawing'; readonly id: string };

const entryKey = (entry: DrawingListEntry) => (entry.kind === 'header' ? `header:${entry.periodKey}` : entry.id);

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

/** The drawings as a virtual list of measured rows, period headers interleaved when grouped. */
export function DrawingsList(props: DrawingsListProps) {
  const { entries, grouping, weekStart, context, emptyContent } = props;
  const listRef = useListRef(null);
  const rowHeight = useDynamicRowHeight({ defaultRowHeight: DRAWING_ROW_ESTIMATE_PX, key: props.measureKey });
  const entriesRef = useRef(entries);
  entriesRef.current = entries;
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
  return (
    <DrawingsVirtualList
      items={entries}
      render={render}
      keyOf={entryKey}
      rowHeight={rowHeight}
      overscan={DRAWING_LIST_OVERSCAN}
      listRef={listRef}
      viewMode="list"
      label="drawings-list"
      listClassName="drawingsList"
      rowClassName="notesVirtualRow"
      testId="drawings-list"
      empty={entries.length === 0}
      emptyContent={emptyContent}
      scrollMemory={props.scrollMemory}
      memoryKey={props.memoryKey}
    />
  );
}

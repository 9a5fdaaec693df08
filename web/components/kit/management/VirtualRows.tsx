import type { ReactNode } from 'react';
import { List, type RowComponentProps } from 'react-window';

/** From this many rows on, only the rows in view are drawn. */
const VIRTUAL_ROWS_FROM = 150;
/** A management row with the gap below it. */
const MANAGE_ROW_PITCH = 44;

interface RowsProps<T> {
  readonly items: readonly T[];
  readonly render: (item: T) => ReactNode;
}

function VirtualRow<T>({ index, style, items, render }: RowComponentProps<RowsProps<T>>) {
  const item = items[index];
  return <div style={style}>{item === undefined ? null : render(item)}</div>;
}

export interface VirtualRowsProps<T> extends RowsProps<T> {
  /** The element that scrolls the rows (the management list). */
  readonly scrollElement: HTMLElement | null;
}

/** Long lists of a management page: the rows in view inside the page's own scrolling list. */
export function VirtualRows<T>({ items, render, scrollElement }: VirtualRowsProps<T>) {
  if (items.length < VIRTUAL_ROWS_FROM) return <>{items.map(render)}</>;
  return (
    <List
      rowComponent={VirtualRow<T>}
      rowCount={items.length}
      rowHeight={MANAGE_ROW_PITCH}
      rowProps={{ items, render }}
      scrollElement={scrollElement}
      overscanCount={8}
      data-virtual-rows=""
    />
  );
}

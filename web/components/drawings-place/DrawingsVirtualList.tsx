import { useCallback, useMemo, type FocusEventHandler, type ReactNode, type Ref, type RefObject } from 'react';
import { List, type DynamicRowHeight, type ListImperativeAPI, type RowComponentProps } from 'react-window';
import { useVirtualScroll, type ScrollMemory } from '../list-place/useVirtualScroll';

export interface DrawingsVirtualListProps<T> {
  readonly items: readonly T[];
  readonly render: (item: T, index: number) => ReactNode;
  /** A stable key of an item; kept by identity, so pass a function that does not change. */
  readonly keyOf: (item: T) => string;
  readonly rowHeight: DynamicRowHeight | ((index: number, items: readonly T[]) => number);
  readonly overscan: number;
  readonly listRef: RefObject<ListImperativeAPI | null>;
  /** The view mode of the area and the label of its scroll diagnostics. */
  readonly viewMode: 'gallery' | 'list';
  readonly label: string;
  readonly listClassName: string;
  /** The class of every row, or of each row by its item. */
  readonly rowClassName: string | ((item: T) => string);
  readonly testId: string;
  /** Shown in place of the list when true. */
  readonly empty: boolean;
  readonly emptyContent: ReactNode;
  readonly scrollMemory: ScrollMemory;
  readonly memoryKey: string;
  readonly areaRef?: Ref<HTMLDivElement>;
  readonly onFocus?: FocusEventHandler<HTMLDivElement>;
  readonly onBlur?: FocusEventHandler<HTMLDivElement>;
}

interface RowProps {
  readonly items: readonly unknown[];
  readonly render: (item: unknown, index: number) => ReactNode;
  readonly rowClassName: string | ((item: unknown) => string);
}

function Row({ index, style, ariaAttributes, items, render, rowClassName }: RowComponentProps<RowProps>) {
  const item = items[index];
  if (item === undefined) return null;
  return (
    <div style={style} {...ariaAttributes} className={typeof rowClassName === 'string' ? rowClassName : rowClassName(item)}>
      {render(item, index)}
    </div>
  );
}

/** The drawings area: a virtual list of rows that keeps its offset per view, or the empty content. */
export function DrawingsVirtualList<T>(props: DrawingsVirtualListProps<T>) {
  const { items, render, keyOf, rowHeight, listRef, rowClassName } = props;
  useVirtualScroll({
    listRef,
    label: props.label,
    memory: props.scrollMemory,
    memoryKey: props.memoryKey,
    scrollKey: props.memoryKey,
    activeRowIndex: () => -1,
  });
  const rowProps = useMemo<RowProps>(
    () => ({
      items,
      render: render as (item: unknown, index: number) => ReactNode,
      rowClassName: rowClassName as string | ((item: unknown) => string),
    }),
    [items, render, rowClassName],
  );
  const heightOf = useCallback(
    (index: number, p: RowProps) => (typeof rowHeight === 'function' ? rowHeight(index, p.items as readonly T[]) : 0),
    [rowHeight],
  );
  const rowKey = useCallback(
    (index: number, p: RowProps) => {
      const item = p.items[index];
      return item === undefined ? index : keyOf(item as T);
    },
    [keyOf],
  );
  return (
    <div ref={props.areaRef} className="drawingsArea" data-view-mode={props.viewMode} onFocus={props.onFocus} onBlur={props.onBlur}>
      {props.empty ? (
        <div className="notesListEmpty">{props.emptyContent}</div>
      ) : (
        <List
          className={props.listClassName}
          listRef={listRef}
          rowComponent={Row}
          rowCount={items.length}
          rowHeight={typeof rowHeight === 'function' ? heightOf : rowHeight}
          rowProps={rowProps}
          rowKey={rowKey}
          overscanCount={props.overscan}
          data-testid={props.testId}
        />
      )}
    </div>
  );
}

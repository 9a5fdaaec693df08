import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { List, useListRef, type DynamicRowHeight, type ListImperativeAPI, type RowComponentProps } from 'react-window';
import { RowHeights } from './rowHeights';

/** A row of one line: a line of text (21 px) with 6 px of padding above and below, and the 2 px gap below it. */
const ROW_ESTIMATE_PX = 35;
/** The gap between two rows. */
const ROW_GAP_PX = 2;
/** Rows drawn beyond each edge of the pane, so that Tab finds the next row drawn and a scroll shows no blank. */
const OVERSCAN = 6;

const FOCUSABLE = 'button:not([disabled]), a[href], input:not([disabled]), [tabindex]:not([tabindex="-1"])';

const focusablesOf = (row: Element) => [...row.querySelectorAll<HTMLElement>(FOCUSABLE)];

/**
 * The row that has the pane's focus while it is not drawn: when the focused row leaves the screen
 * the pane's scroller keeps the focus for it (the keys then go on from that row) and gives it back
 * when the row is drawn again; a key that moves the focus to a row not drawn yet brings the row on
 * screen, and the row takes the focus once drawn.
 */
interface HeldFocus {
  /** The row, or null. */
  index: number | null;
  /** Which of the row's controls: its position among them, -1 for the last. */
  control: number;
  /** A key moved the focus there: the row takes it when drawn, whatever has the focus meanwhile. */
  claimed: boolean;
}

interface RowProps<T> {
  readonly items: readonly T[];
  readonly render: (item: T) => ReactNode;
  readonly held: HeldFocus;
  readonly scroller: HTMLElement | null;
}

function takeHeldFocus(row: HTMLElement, held: HeldFocus, scroller: HTMLElement | null): void {
  const controls = focusablesOf(row);
  const control = held.control < 0 ? controls.at(-1) : controls[held.control];
  if (control === undefined) return;
  const claimed = held.claimed;
  held.index = null;
  held.claimed = false;
  // A key brought it: shown whole. The user scrolled it back: the scroll stays as it is.
  control.focus(claimed ? undefined : { preventScroll: true });
  if (!claimed && scroller !== null && document.activeElement !== control) scroller.focus({ preventScroll: true });
}

function LinkPaneRow<T>({ index, style, ariaAttributes, items, render, held, scroller }: RowComponentProps<RowProps<T>>) {
  const ref = useRef<HTMLLIElement | null>(null);
  const at = useRef(index);
  at.current = index;
  const item = items[index];
  const last = index === items.length - 1;
  useLayoutEffect(() => {
    const row = ref.current;
    if (row === null || held.index !== index) return;
    if (held.claimed || (scroller !== null && document.activeElement === scroller)) takeHeldFocus(row, held, scroller);
  }, [index, held, scroller]);
  useLayoutEffect(() => {
    const row = ref.current;
    return () => {
      // Leaving the screen with the focus: the scroller holds it for this row.
      const active = document.activeElement;
      if (row === null || !(active instanceof HTMLElement) || !row.contains(active) || scroller === null || !scroller.isConnected) return;
      held.index = at.current;
      held.control = Math.max(0, focusablesOf(row).indexOf(active));
      held.claimed = false;
      scroller.focus({ preventScroll: true });
    };
  }, [held, scroller]);
  if (item === undefined) return null;
  return (
    <li ref={ref} style={last ? style : { ...style, paddingBottom: ROW_GAP_PX }} {...ariaAttributes} data-link-index={index}>
      {render(item)}
    </li>
  );
}

/** Where the list writes a drawn row's index. */
const ROW_INDEX = 'data-react-window-index';

/**
 * The list's row heights (`RowHeights`), new for each list of rows: each drawn row is measured as
 * it is drawn and resized, and the list is told of a change only when a row is not of the height
 * it was placed by.
 */
function useRowHeights(items: readonly unknown[]): DynamicRowHeight {
  const [list, setList] = useState(() => ({ items, heights: new RowHeights(ROW_ESTIMATE_PX) }));
  let heights = list.heights;
  if (list.items !== items) {
    // Other rows: their heights are measured anew.
    heights = new RowHeights(ROW_ESTIMATE_PX);
    setList({ items, heights });
  }
  const [version, setVersion] = useState(0);
  const current = useRef(heights);
  current.current = heights;
  const observer = useRef<ResizeObserver | null>(null);
  useEffect(() => () => observer.current?.disconnect(), []);
  return useMemo<DynamicRowHeight>(
    () => ({
      getAverageRowHeight: () => heights.typicalHeight(),
      getRowHeight: (index) => heights.heightOf(index),
      setRowHeight: (index, size) => {
        if (heights.measured(index, size)) setVersion((n) => n + 1);
      },
      observeRowElements: (elements) => {
        if (typeof ResizeObserver === 'undefined') return () => undefined;
        observer.current ??= new ResizeObserver((entries) => {
          let changed = false;
          for (const entry of entries) {
            const index = Number(entry.target.getAttribute(ROW_INDEX) ?? NaN);
            const size = entry.borderBoxSize[0]?.blockSize ?? entry.target.getBoundingClientRect().height;
            if (Number.isInteger(index) && current.current.measured(index, size)) changed = true;
          }
          if (changed) setVersion((n) => n + 1);
        });
        const watching = observer.current;
        const rows = [...elements];
        for (const row of rows) watching.observe(row);
        return () => rows.forEach((row) => watching.unobserve(row));
      },
    }),
    // A new object whenever a height the rows are placed by changed: the list places them again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [heights, version],
  );
}

export interface LinkPaneRowsProps<T> {
  readonly pane: 'backlinks' | 'outgoing';
  readonly items: readonly T[];
  /** The element that scrolls the pane (the rows scroll inside it), once it is there. */
  readonly scroller: HTMLElement | null;
  /** The row's key, the same for the same entry across reloads. */
  readonly keyOf: (item: T, index: number) => string;
  /** The content of the row: its controls. */
  readonly render: (item: T) => ReactNode;
}

/**
 * The rows of a link pane, of which only those on screen (and a few beyond) are drawn, inside the
 * pane's own scroller. Tab and Shift+Tab go through every row in order, drawn or not, as through a
 * list of buttons; the row that has the focus keeps it while scrolled away and back.
 */
export function LinkPaneRows<T>({ pane, items, scroller, keyOf, render }: LinkPaneRowsProps<T>) {
  const listRef = useListRef(null);
  const held = useMemo<HeldFocus>(() => ({ index: null, control: 0, claimed: false }), []);
  const rowHeight = useRowHeights(items);
  const rowProps = useMemo<RowProps<T>>(() => ({ items, render, held, scroller }), [items, render, held, scroller]);
  const rowKey = useCallback(
    (index: number, props: RowProps<T>) => {
      const item = props.items[index];
      return item === undefined ? index : keyOf(item, index);
    },
    [keyOf],
  );

  // Other rows: a row held or claimed by its place is no longer that row.
  useEffect(() => {
    held.index = null;
    held.claimed = false;
  }, [items, held]);

  const live = useRef({ items, listRef, held });
  live.current = { items, listRef, held };
  useEffect(() => {
    if (scroller === null) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey || event.defaultPrevented) return;
      const { items: rows, listRef: list, held: focus } = live.current;
      const target = tabTarget(scroller, list.current, focus, rows.length, event.shiftKey);
      if (target === null) return;
      event.preventDefault();
      const drawn = list.current?.element?.querySelector<HTMLElement>(`[data-link-index="${target.index}"]`) ?? null;
      focus.index = target.index;
      focus.control = target.control;
      focus.claimed = true;
      if (drawn !== null) takeHeldFocus(drawn, focus, scroller);
      else list.current?.scrollToRow({ index: target.index, align: 'auto' });
    };
    scroller.addEventListener('keydown', onKeyDown);
    return () => scroller.removeEventListener('keydown', onKeyDown);
  }, [scroller]);

  return (
    <List
      tagName="ul"
      className="linkPane"
      data-link-pane={pane}
      listRef={listRef}
      rowComponent={LinkPaneRow<T>}
      rowCount={items.length}
      rowHeight={rowHeight}
      rowProps={rowProps}
      rowKey={rowKey}
      scrollElement={scroller}
      overscanCount={OVERSCAN}
    />
  );
}

/**
 * Where Tab (or Shift+Tab) goes when the browser cannot take it there itself: from the pane's
 * scroller holding the focus for a row not drawn, or from a row's last (first) control to the next
 * (previous) row when that row is not drawn. Null leaves the key to the browser: within a row, to a
 * drawn row, and out of the pane past its first or last row.
 */
function tabTarget(
  scroller: HTMLElement,
  list: ListImperativeAPI | null,
  held: HeldFocus,
  count: number,
  back: boolean,
): { index: number; control: number } | null {
  const active = document.activeElement;
  if (active === scroller) {
    if (held.index === null || held.index >= count) return null;
    if (back && held.control > 0) return { index: held.index, control: held.control - 1 };
    const index = held.index + (back ? -1 : 1);
    // Past the ends the row itself takes the focus back.
    if (index < 0 || index >= count) return { index: held.index, control: held.control };
    return { index, control: back ? -1 : 0 };
  }
  const row = active instanceof HTMLElement ? active.closest<HTMLElement>('[data-link-index]') : null;
  if (row === null || list?.element?.contains(row) !== true) return null;
  const controls = focusablesOf(row);
  const at = controls.indexOf(active as HTMLElement);
  if (back ? at > 0 : at < controls.length - 1) return null;
  const index = Number(row.getAttribute('data-link-index')) + (back ? -1 : 1);
  if (!Number.isInteger(index) || index < 0 || index >= count) return null;
  if (list.element.querySelector(`[data-link-index="${index}"]`) !== null) return null;
  return { index, control: back ? -1 : 0 };
}

// @vitest-environment jsdom
// The notes grid and list with a long pinned block, against the real host: the block scrolls row by
// row like the others (only its rows on screen are mounted), keeps its order and its labels, its
// cards open and show their selection, a pinned card can be dragged onto another one, and the cards
// take the focus in display order, pinned first.
import { act, cleanup, fireEvent, render, type RenderResult } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import type { KeyboardEvent, MouseEvent } from 'react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildPlaceRows, gridTracks } from '../../domain/notes-place';
import type { NoteRecord } from '../../domain/notes/noteRecord';
import { i18n, initTextResource } from '../../locales';
import { PlatformAdapterProvider } from '../../platform/adapter';
import { NotesStoreProvider } from '../../stores/notes-store';
import { testStore } from '../../stores/notes-store/testKit';
import { createTagsStore, TagsStoreProvider } from '../../stores/tags-store';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import type { CardContext } from '../list-place/cardContext';
import { NotesRowsView } from './NotesRowsView';

const host = setUpSqlHost();
let main: HostAdapter;
let view: RenderResult;
let onCardClick: ReturnType<typeof vi.fn<(id: string, event: MouseEvent | KeyboardEvent) => void>>;
let onReorder: ReturnType<typeof vi.fn<(id: string, beforeId: string | null, afterId: string | null) => void>>;

/** The list pane: 1000 px wide, 600 px tall; each virtual row 200 px tall, each card 180 x 180 px. */
const AREA_WIDTH = 1000;
const LIST_HEIGHT = 600;
const ROW_HEIGHT = 200;
const CARD_SIZE = 180;
const COLUMNS = gridTracks(AREA_WIDTH - 48).columns;

const sizeOf = (element: Element) => {
  if (element.hasAttribute('data-react-window-index')) return { width: AREA_WIDTH, height: ROW_HEIGHT };
  if (element.matches('.notesGrid, .notesList')) return { width: AREA_WIDTH, height: LIST_HEIGHT };
  return { width: 0, height: 0 };
};

/** Reports the sizes above for whatever is observed, as a layout would, right after it is observed. */
class SizedResizeObserver {
  constructor(private readonly callback: ResizeObserverCallback) {}
  observe(target: Element) {
    const { width, height } = sizeOf(target);
    const entry = {
      target,
      contentRect: { width, height, top: 0, left: 0, right: width, bottom: height, x: 0, y: 0 },
      borderBoxSize: [{ inlineSize: width, blockSize: height }],
      contentBoxSize: [{ inlineSize: width, blockSize: height }],
    } as unknown as ResizeObserverEntry;
    queueMicrotask(() => this.callback([entry], this as unknown as ResizeObserver));
  }
  unobserve() {}
  disconnect() {}
}

const clientWidth = Object.getOwnPropertyDescriptor(Element.prototype, 'clientWidth')!;
const boundingRect = Object.getOwnPropertyDescriptor(Element.prototype, 'getBoundingClientRect')!;

/** A card's box: its place in the grid of mounted cards, CARD_SIZE square with 20 px between. */
function cardRect(this: Element): DOMRect {
  const cards = [...document.querySelectorAll('[data-note-card]')];
  const index = cards.indexOf(this);
  if (index < 0) return boundingRect.value.call(this) as DOMRect;
  const x = (index % COLUMNS) * (CARD_SIZE + 20);
  const y = Math.floor(index / COLUMNS) * (CARD_SIZE + 20);
  return {
    x,
    y,
    left: x,
    top: y,
    width: CARD_SIZE,
    height: CARD_SIZE,
    right: x + CARD_SIZE,
    bottom: y + CARD_SIZE,
    toJSON: () => ({}),
  } as DOMRect;
}

beforeAll(async () => {
  initTextResource();
  await i18n.changeLanguage('en');
  main = host.adapter('main');
  vi.stubGlobal('ResizeObserver', SizedResizeObserver);
  window.matchMedia ??= (() => ({
    matches: false,
    addEventListener: () => {},
    removeEventListener: () => {},
  })) as unknown as typeof window.matchMedia;
  Object.defineProperty(Element.prototype, 'clientWidth', {
    configurable: true,
    get(this: Element) {
      return this.classList.contains('notesArea') ? AREA_WIDTH : 0;
    },
  });
  Object.defineProperty(Element.prototype, 'getBoundingClientRect', { configurable: true, value: cardRect });
});
afterAll(() => {
  vi.unstubAllGlobals();
  Object.defineProperty(Element.prototype, 'clientWidth', clientWidth);
  Object.defineProperty(Element.prototype, 'getBoundingClientRect', boundingRect);
});
beforeEach(() => {
  onCardClick = vi.fn<(id: string, event: MouseEvent | KeyboardEvent) => void>();
  onReorder = vi.fn<(id: string, beforeId: string | null, afterId: string | null) => void>();
});
afterEach(cleanup);

function note(id: string, pinned: boolean, at: number): NoteRecord {
  return {
    id,
    title: id,
    content: `${id}\nThe text of ${id}`,
    contentIsWhole: true,
    contentType: 'text',
    color: 'default',
    isPinned: pinned,
    isArchived: false,
    isDeleted: false,
    createdAt: at,
    updatedAt: at,
    deletedAt: null,
    deviceId: 'device-rows-test',
    localSeq: 1,
    isConflictCopy: false,
    conflictOfNoteId: null,
    position: at,
  };
}

const pinnedIds = Array.from({ length: 30 }, (_, i) => `pinned-${String(i + 1).padStart(2, '0')}`);
const otherIds = Array.from({ length: 12 }, (_, i) => `other-${String(i + 1).padStart(2, '0')}`);
const notes = [...pinnedIds.map((id, i) => note(id, true, 1000 - i)), ...otherIds.map((id, i) => note(id, false, 500 - i))];

interface MountOptions {
  readonly mode?: 'grid' | 'list';
  readonly draggable?: boolean;
  readonly selected?: string | null;
  /** Notes whose records are still on their way. */
  readonly unread?: ReadonlySet<string>;
}

function mount({ mode = 'grid', draggable = true, selected = null, unread = new Set() }: MountOptions = {}) {
  const context: CardContext = {
    noteOf: (id) => (unread.has(id) ? undefined : notes.find((n) => n.id === id)),
    isSelected: (id) => id === selected,
    isInWindow: () => false,
    selectionMode: false,
    selectedIds: new Set(),
    snippets: {},
    titleSnippets: {},
    snippetsExpected: false,
    onCardClick,
    onDoubleClick: () => {},
    now: Date.now(),
    dateLanguage: 'en',
    emptyBodyText: 'No text',
  };
  const tags = createTagsStore(main, 'device-rows-test');
  const { store } = testStore(main);
  view = render(
    <MantineProvider>
      <PlatformAdapterProvider adapter={main}>
        <NotesStoreProvider store={store}>
          <TagsStoreProvider store={tags}>
            <NotesRowsView
              mode={mode}
              rows={buildPlaceRows(notes, { pinnedApart: true, grouping: null, columns: null }).rows}
              context={context}
              grouping={null}
              weekStart="monday"
              pinnedDraggable={draggable}
              onReorder={onReorder}
              virtualized
              emptyContent={null}
              scrollMemory={new Map()}
              memoryKey="notes:grid"
              scrollKey="notes"
              activeNoteId={null}
              measureKey="rows-test"
            />
          </TagsStoreProvider>
        </NotesStoreProvider>
      </PlatformAdapterProvider>
    </MantineProvider>,
  );
}

/** Lets the observers report and the list render what they measured. */
async function settle(): Promise<void> {
  for (let i = 0; i < 5; i += 1) await act(async () => {});
}

const list = () => view.container.querySelector<HTMLElement>('[data-testid="notes-grid"], [data-testid="notes-list"]')!;
const shownIds = () =>
  [...view.container.querySelectorAll('[data-note-card], [data-note-row]')].map(
    (e) => e.getAttribute('data-note-card') ?? e.getAttribute('data-note-row'),
  );
const labels = () => [...view.container.querySelectorAll('.sectionLabel')].map((label) => label.textContent);
const card = (id: string) => view.container.querySelector<HTMLElement>(`[data-note-card="${id}"]`)!;

async function scrollTo(offset: number): Promise<void> {
  await act(async () => {
    list().scrollTop = offset;
    fireEvent.scroll(list());
  });
  await settle();
}

describe('a long pinned block', () => {
  it.each([
    { mode: 'grid' as const, perRow: COLUMNS },
    { mode: 'list' as const, perRow: 1 },
  ])('$mode: mounts only the pinned rows on screen, in the block order, under its label', async ({ mode, perRow }) => {
    mount({ mode });
    await settle();
    const shown = shownIds();
    expect(shown.length).toBeGreaterThan(0);
    expect(shown.length).toBeLessThan(pinnedIds.length);
    expect(shown).toEqual(pinnedIds.slice(0, shown.length));
    expect(shown.length % perRow).toBe(0);
    expect(labels()).toEqual(['Pinned']);
  });

  it.each(['grid', 'list'] as const)('%s: a note whose record is on its way keeps its place as a frame', async (mode) => {
    mount({ mode, unread: new Set([pinnedIds[1]!]) });
    await settle();
    const items = [...view.container.querySelectorAll('[data-note-card], [data-note-row], [data-note-pending]')].map(
      (e) => e.getAttribute('data-note-card') ?? e.getAttribute('data-note-row') ?? e.getAttribute('data-note-pending'),
    );
    expect(items).toEqual(pinnedIds.slice(0, items.length));
    const frame = view.container.querySelector(`[data-note-pending="${pinnedIds[1]}"]`);
    expect(frame?.getAttribute('aria-busy')).toBe('true');
    expect(frame?.textContent?.trim()).toBe('');
  });

  it('shows the rest of the block, then "Others" and the other notes, as the list scrolls down', async () => {
    mount();
    await settle();
    const pinnedRows = Math.ceil(pinnedIds.length / COLUMNS);
    await scrollTo((pinnedRows - 1) * ROW_HEIGHT);
    const shown = shownIds();
    expect(shown).toContain(pinnedIds[pinnedIds.length - 1]);
    expect(shown).not.toContain(pinnedIds[0]);
    expect(shown.filter((id) => id?.startsWith('pinned-'))).toEqual(pinnedIds.filter((id) => shown.includes(id)));
    expect(shown).toContain(otherIds[0]);
    expect(labels()).toEqual(['Others']);
    expect(view.container.querySelectorAll('.sectionDivider')).toHaveLength(1);
  });

  it('opens a pinned card on a click and on Enter, and rings the selected one', async () => {
    mount({ selected: pinnedIds[1] });
    await settle();
    fireEvent.click(card(pinnedIds[0]!));
    expect(onCardClick).toHaveBeenLastCalledWith(pinnedIds[0], expect.anything());
    fireEvent.keyDown(card(pinnedIds[2]!), { key: 'Enter' });
    expect(onCardClick).toHaveBeenLastCalledWith(pinnedIds[2], expect.anything());
    expect(card(pinnedIds[1]!).classList.contains('noteCardSelected')).toBe(true);
    expect(card(pinnedIds[0]!).classList.contains('noteCardSelected')).toBe(false);
  });

  it('takes the focus in display order: the pinned cards, then the others', async () => {
    mount();
    await settle();
    await scrollTo((Math.ceil(pinnedIds.length / COLUMNS) - 1) * ROW_HEIGHT);
    const focusable = [...view.container.querySelectorAll<HTMLElement>('[data-note-card]')].filter((e) => e.tabIndex === 0);
    const order = focusable.map((e) => e.getAttribute('data-note-card'));
    const ordered = [...pinnedIds, ...otherIds];
    expect(order).toEqual(ordered.filter((id) => order.includes(id)));
    expect(order.indexOf(otherIds[0]!)).toBeGreaterThan(order.indexOf(pinnedIds[pinnedIds.length - 1]!));
  });

  it.each([
    { draggable: true, sortable: true },
    { draggable: false, sortable: false },
  ])('draggable $draggable: the pinned cards are sortable: $sortable', async ({ draggable, sortable }) => {
    mount({ draggable });
    await settle();
    expect(card(pinnedIds[0]!).getAttribute('aria-roledescription') === 'sortable').toBe(sortable);
    expect(card(pinnedIds[0]!).closest('[data-pinned-block]')).not.toBeNull();
  });

  it('moves a pinned card dragged onto another one of another row', async () => {
    mount();
    await settle();
    const from = card(pinnedIds[0]!);
    const target = pinnedIds[COLUMNS + 1]!;
    const to = cardRect.call(card(target));
    fireEvent.mouseDown(from, { button: 0, clientX: 10, clientY: 10 });
    fireEvent.mouseMove(document, { clientX: 30, clientY: 10 });
    fireEvent.mouseMove(document, { clientX: to.left + CARD_SIZE / 2, clientY: to.top + CARD_SIZE / 2 });
    await settle();
    fireEvent.mouseUp(document, { clientX: to.left + CARD_SIZE / 2, clientY: to.top + CARD_SIZE / 2 });
    await settle();
    expect(onReorder).toHaveBeenCalledWith(pinnedIds[0], target, pinnedIds[COLUMNS + 2]);
  });
});

// @vitest-environment jsdom
// The notes selection while a long list is still arriving, on the real host: the list's later
// pages leave a selection as it is, select all means every note the place lists (those whose pages
// are still on their way too) and a bulk action acts on exactly those; a real change of the listed
// notes still ends the selection mode.
import { act, cleanup, fireEvent, render, type RenderResult } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import { useMemo, type KeyboardEvent, type MouseEvent } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { WindowEvictionProvider } from '../../feature/windows';
import { insertManyNotes } from '../../feature/notes-crud/testKit';
import { i18n, initTextResource } from '../../locales';
import { PlatformAdapterProvider } from '../../platform/adapter';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { NotesStoreProvider, useNotesStore, type NotesStore, type NotesView } from '../../stores/notes-store';
import { FIRST_PAGE_SIZE } from '../../stores/notes-store/loading';
import { holdingWholeList, testStore } from '../../stores/notes-store/testKit';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { installMantineTestShims } from '../kit/mantineTestShims';
import { useNoteSelection, type NoteSelection } from './useNoteSelection';

const host = setUpSqlHost({ each: true });
/** Longer than the first screen: the list arrives in parts. */
const PER_PLACE = FIRST_PAGE_SIZE + 480;

let current: NoteSelection;
let view: RenderResult | null = null;

beforeAll(async () => {
  installMantineTestShims();
  initTextResource();
  await i18n.changeLanguage('en');
});
afterEach(() => {
  cleanup();
  view = null;
  startOnly = false;
});

/**
 * The place shows only the start of the store's whole list, as it does while the rows of the rest
 * are readied.
 */
let startOnly = false;

/** The notes place's selection over the store's list, with its bar. */
function Place({ resetKey }: { resetKey: string }) {
  const whole = useNotesStore((s) => s.notes);
  const start = useMemo(() => whole.slice(0, FIRST_PAGE_SIZE), [whole]);
  const notes = startOnly ? start : whole;
  const listedIds = useMemo(() => notes.map((note) => note.id), [notes]);
  current = useNoteSelection({
    notes,
    listedIds,
    orderedIds: listedIds,
    resetKey,
    pinnedOrder: null,
    onPlain: () => undefined,
    restOf: startOnly ? whole.length : null,
  });
  return (
    <>
      {current.selectionBar}
      {current.overlays}
    </>
  );
}

function show(store: NotesStore, adapter: PlatformAdapter, resetKey = 'plain'): void {
  const tree = (key: string) => (
    <MantineProvider>
      <PlatformAdapterProvider adapter={adapter}>
        <NotesStoreProvider store={store}>
          <WindowEvictionProvider value={() => true}>
            <Place resetKey={key} />
          </WindowEvictionProvider>
        </NotesStoreProvider>
      </PlatformAdapterProvider>
    </MantineProvider>
  );
  if (view === null) view = render(tree(resetKey));
  else view.rerender(tree(resetKey));
}

/** Seeds the live notes and as many trashed ones. */
async function seed(adapter: PlatformAdapter): Promise<void> {
  await insertManyNotes(adapter, PER_PLACE, 'live');
  const trashed = await insertManyNotes(adapter, PER_PLACE, 'gone');
  await adapter.execute("UPDATE entities SET is_deleted = 1, deleted_at = 2 WHERE id LIKE 'gone-%'", []);
  expect(trashed).toHaveLength(PER_PLACE);
}

const ctrl = { ctrlKey: true, shiftKey: false, metaKey: false } as unknown as MouseEvent | KeyboardEvent;
const countShown = () => document.querySelector('[data-selection-count]')?.textContent ?? null;
const selectAllBox = () => document.querySelector<HTMLInputElement>('input[data-select-all]')!;
const bulkButton = (action: string) => document.querySelector<HTMLButtonElement>(`[data-bulk-action=${action}]`)!;

/** Opens a place with its whole list held back; answers once its first screen shows. */
async function openHeld(view: NotesView) {
  const base = host.adapter('main');
  await seed(base);
  const slow = holdingWholeList(base);
  const { store } = testStore(slow.adapter);
  await store.setView(view === 'notes' ? 'archive' : 'notes');
  show(store, slow.adapter);
  slow.hold();
  const whole = store.setView(view);
  await vi.waitFor(() => expect(store.getState().notes).toHaveLength(FIRST_PAGE_SIZE));
  return { store, base, adapter: slow.adapter, release: slow.release, whole };
}

async function placeCounts(base: PlatformAdapter, where: string): Promise<number> {
  const rows = await base.select(`SELECT COUNT(*) AS n FROM entities WHERE kind = 'note' AND ${where}`, []);
  return Number(rows[0]?.['n']);
}

describe('selection while a long place arrives', () => {
  it.each([
    ['notes', 'pin', "is_pinned = 1 AND id LIKE 'live-%'"],
    ['trash', 'restore', "is_deleted = 0 AND id LIKE 'gone-%'"],
  ] as const)(
    'the %s place: select all counts the whole place, keeps it as the pages come, and %s acts on every note',
    async (place, action, done) => {
      const { store, base, release, whole } = await openHeld(place);
      const first = store.getState().notes[3]!.id;
      act(() => current.onCardClick(first, ctrl));
      expect(countShown()).toBe('1');
      act(() => fireEvent.click(selectAllBox()));
      // The count of the whole place is read beside its first screen.
      await vi.waitFor(() => expect(countShown()).toBe(String(PER_PLACE)));
      expect(selectAllBox().checked).toBe(true);
      expect(store.getState().notes).toHaveLength(FIRST_PAGE_SIZE);

      release();
      await act(() => whole);
      expect(store.getState().notes).toHaveLength(PER_PLACE);
      expect(current.selectionMode).toBe(true);
      expect(current.selectedIds.size).toBe(PER_PLACE);
      expect(countShown()).toBe(String(PER_PLACE));
      expect(selectAllBox().checked).toBe(true);

      act(() => fireEvent.click(bulkButton(action)));
      await vi.waitFor(async () => expect(await placeCounts(base, done)).toBe(PER_PLACE));
      await vi.waitFor(() => expect(current.selectionMode).toBe(false));
    },
  );

  it('select all while the place readies the rows of the whole list counts it whole, keeps it as the rows show, and acts on it', async () => {
    const { store, base, adapter, release, whole } = await openHeld('notes');
    release();
    await act(() => whole);
    startOnly = true;
    show(store, adapter);
    act(() => current.onCardClick(store.getState().notes[1]!.id, ctrl));
    act(() => fireEvent.click(selectAllBox()));
    expect(countShown()).toBe(String(PER_PLACE));
    expect(current.selectedIds.size).toBe(FIRST_PAGE_SIZE);

    startOnly = false;
    show(store, adapter);
    expect(current.selectedIds.size).toBe(PER_PLACE);
    expect([countShown(), selectAllBox().checked]).toEqual([String(PER_PLACE), true]);
    act(() => fireEvent.click(bulkButton('pin')));
    await vi.waitFor(async () => expect(await placeCounts(base, "is_pinned = 1 AND id LIKE 'live-%'")).toBe(PER_PLACE));
  });

  it('a bulk action chosen before the pages are in waits for them, then acts on the whole selection', async () => {
    const { store, base, release, whole } = await openHeld('notes');
    act(() => current.onCardClick(store.getState().notes[0]!.id, ctrl));
    act(() => current.multiselect.selectAll());
    act(() => fireEvent.click(bulkButton('archive')));
    expect(await placeCounts(base, 'is_archived = 1')).toBe(0);
    expect(bulkButton('archive').disabled).toBe(true);
    release();
    await act(() => whole);
    await vi.waitFor(async () => expect(await placeCounts(base, "is_archived = 1 AND id LIKE 'live-%'")).toBe(PER_PLACE));
    await vi.waitFor(() => expect(current.selectionMode).toBe(false));
  });

  it('an action from the menu of a selected card, chosen before the pages are in, acts on the whole selection', async () => {
    const { store, base, release, whole } = await openHeld('notes');
    const pressed = store.getState().notes[2]!.id;
    act(() => current.onCardClick(pressed, ctrl));
    act(() => current.multiselect.selectAll());
    act(() => current.openMenuAt(pressed, 10, 10, null));
    const archive = await vi.waitFor(() => {
      const item = document.querySelector<HTMLElement>('[data-row-menu-item=archive]');
      expect(item).not.toBeNull();
      return item!;
    });
    act(() => fireEvent.click(archive));
    expect(await placeCounts(base, 'is_archived = 1')).toBe(0);
    expect(bulkButton('archive').disabled).toBe(true);
    release();
    await act(() => whole);
    await vi.waitFor(async () => expect(await placeCounts(base, "is_archived = 1 AND id LIKE 'live-%'")).toBe(PER_PLACE));
    await vi.waitFor(() => expect(current.selectionMode).toBe(false));
  });

  it('a selection of some notes stays as it is when the pages come, and select all then takes the whole list', async () => {
    const { store, release, whole } = await openHeld('notes');
    const [a, b] = store.getState().notes.map((n) => n.id);
    act(() => current.onCardClick(a!, ctrl));
    act(() => current.onCardClick(b!, ctrl));
    release();
    await act(() => whole);
    expect(store.getState().notes).toHaveLength(PER_PLACE);
    expect([current.selectionMode, [...current.selectedIds].sort(), countShown()]).toEqual([true, [a, b].sort(), '2']);
    act(() => fireEvent.click(selectAllBox()));
    expect(countShown()).toBe(String(PER_PLACE));
    act(() => fireEvent.click(selectAllBox()));
    expect([current.selectionMode, countShown()]).toEqual([true, '0']);
  });
});

describe('a real change of the listed notes ends the selection mode', () => {
  let store: NotesStore;
  let adapter: PlatformAdapter;
  let release: () => void;
  let whole: Promise<void>;

  beforeEach(async () => {
    ({ store, adapter, release, whole } = await openHeld('notes'));
  });

  it.each([
    ['a note moved to the trash while the pages arrive', true, (s: NotesStore, id: string) => s.softDelete(id)],
    ['a note moved to the trash once the list is whole', false, (s: NotesStore, id: string) => s.softDelete(id)],
    ['notes archived by another action', false, (s: NotesStore, id: string) => s.setNotesArchived([id], true)],
  ] as const)('%s', async (_name, arriving, change) => {
    if (!arriving) {
      release();
      await act(() => whole);
    }
    const [selected, other] = store.getState().notes.map((n) => n.id);
    act(() => current.onCardClick(selected!, ctrl));
    act(() => current.multiselect.selectAll());
    // The change reads the list again: while arriving, that read comes after the held pages.
    const changed = change(store, other!);
    if (arriving) release();
    await act(() => changed);
    await act(() => whole);
    await vi.waitFor(() => expect(store.getState().notes.some((n) => n.id === other)).toBe(false));
    expect(current.selectionMode).toBe(false);
    expect(countShown()).toBeNull();
  });

  it('a new search', async () => {
    act(() => current.onCardClick(store.getState().notes[0]!.id, ctrl));
    show(store, adapter, 'search');
    expect(current.selectionMode).toBe(false);
    release();
    await act(() => whole);
  });
});

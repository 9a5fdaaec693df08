// @vitest-environment jsdom
// An action over several selected notes, against the real host: the selection bar shows that it is
// working from the click until the action is done, and pressing again meanwhile starts nothing.
import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import { useMemo } from 'react';
import { afterEach, beforeAll, expect, it, vi } from 'vitest';
import { WindowEvictionProvider } from '../../feature/windows';
import { i18n, initTextResource } from '../../locales';
import { PlatformAdapterProvider } from '../../platform/adapter';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { NotesStoreProvider, useNotesStore } from '../../stores/notes-store';
import { testStore } from '../../stores/notes-store/testKit';
import { createTagsStore, TagsStoreProvider } from '../../stores/tags-store';
import { insertNoteRow } from '../../test/fixtures';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { installMantineTestShims } from '../kit/mantineTestShims';
import { useNoteSelection } from './useNoteSelection';

const host = setUpSqlHost({ each: true });

beforeAll(async () => {
  installMantineTestShims();
  initTextResource();
  await i18n.changeLanguage('en');
});
afterEach(cleanup);

interface Gated {
  readonly adapter: PlatformAdapter;
  /** From now on transactions wait to begin until released. */
  readonly hold: () => void;
  /** How many transactions were begun while held. */
  readonly begun: () => number;
  /** Lets the held transactions begin. */
  readonly release: () => void;
}

/** The adapter, whose transactions can be held before they begin. */
function gated(base: PlatformAdapter): Gated {
  let begun = 0;
  let gate: Promise<void> | null = null;
  let open!: () => void;
  const adapter = new Proxy(base, {
    get(target, key, receiver) {
      const value = Reflect.get(target, key, receiver) as unknown;
      if (typeof value !== 'function') return value;
      const call = (value as (...args: unknown[]) => Promise<unknown>).bind(target);
      if (key !== 'beginTransaction') return call;
      return async (...args: unknown[]) => {
        if (gate !== null) {
          begun += 1;
          await gate;
        }
        return call(...args);
      };
    },
  });
  const hold = () => {
    gate = new Promise<void>((resolve) => {
      open = resolve;
    });
  };
  return { adapter, hold, begun: () => begun, release: () => open() };
}

function Harness() {
  const notes = useNotesStore((s) => s.notes);
  const ids = useMemo(() => notes.map((n) => n.id), [notes]);
  const selection = useNoteSelection({ notes, listedIds: ids, orderedIds: ids, resetKey: '', pinnedOrder: null, onPlain: () => {} });
  return (
    <>
      <button type="button" data-testid="enter" onClick={() => selection.onEnterSelection(ids[0]!)} />
      {selection.selectionBar}
    </>
  );
}

const bar = () => document.querySelector('[data-selection-bar]');
const busyMark = () => document.querySelector('[data-bulk-busy-mark]');
const action = (id: string) => document.querySelector<HTMLButtonElement>(`[data-bulk-action="${id}"]`)!;

it('shows the bar busy from the click until the notes are pinned, and a second press starts nothing', async () => {
  const main = host.adapter('main');
  const ids = [
    await insertNoteRow(main, { body: 'One' }),
    await insertNoteRow(main, { body: 'Two' }),
    await insertNoteRow(main, { body: 'Three' }),
  ];
  const writes = gated(main);
  const { store } = testStore(writes.adapter);
  await store.setView('notes');
  const view = render(
    <MantineProvider>
      <PlatformAdapterProvider adapter={writes.adapter}>
        <NotesStoreProvider store={store}>
          <TagsStoreProvider store={createTagsStore(writes.adapter, 'device-busy-test')}>
            <WindowEvictionProvider value={() => true}>
              <Harness />
            </WindowEvictionProvider>
          </TagsStoreProvider>
        </NotesStoreProvider>
      </PlatformAdapterProvider>
    </MantineProvider>,
  );
  await vi.waitFor(() => expect(store.getState().notes).toHaveLength(3));
  fireEvent.click(view.getByTestId('enter'));
  fireEvent.click(document.querySelector('[data-select-all]')!);
  await vi.waitFor(() => expect(document.querySelector('[data-selection-count]')?.textContent).toBe('3'));
  expect(busyMark()).toBeNull();

  writes.hold();
  fireEvent.click(action('pin'));
  // The mark shows at once, while the write has not even begun, and every control of the bar waits.
  expect(busyMark()?.textContent).toBe('Working…');
  expect(bar()?.getAttribute('aria-busy')).toBe('true');
  expect(action('pin').disabled).toBe(true);
  expect(view.getByRole('button', { name: 'Cancel selection' })).toHaveProperty('disabled', true);
  await vi.waitFor(() => expect(writes.begun()).toBe(1));
  fireEvent.click(action('pin'));
  fireEvent.click(action('archive'));
  expect(writes.begun()).toBe(1);

  act(() => writes.release());
  // Done: the notes are pinned, the selection has ended, and only the one write ran.
  await vi.waitFor(() => expect(bar()).toBeNull());
  expect(busyMark()).toBeNull();
  const rows = await main.select(`SELECT id FROM entities WHERE is_pinned = 1 ORDER BY id`);
  expect(rows.map((row) => row['id'])).toEqual([...ids].sort());
  expect(writes.begun()).toBe(1);
});

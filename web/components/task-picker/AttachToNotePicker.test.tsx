// @vitest-environment jsdom
import { act, cleanup, render as renderView, type RenderResult } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import { afterEach, beforeAll, expect, it, vi } from 'vitest';
import { NotesStoreProvider, type NoteTitle, type NotesStore } from '../../stores/notes-store';
import { installMantineTestShims } from '../kit/mantineTestShims';
import { AttachToNotePicker, type AttachPick } from './AttachToNotePicker';

let view: RenderResult;

beforeAll(installMantineTestShims);
afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
});

const title = (id: string, text: string | null, updatedAt: number): NoteTitle => ({
  id,
  title: text,
  color: 'default',
  createdAt: 0,
  updatedAt,
});

/** A notes store that holds only the note titles the picker reads. */
function titlesStore(noteTitles: readonly NoteTitle[]) {
  const acquired = { count: 0 };
  const state = { noteTitles };
  const store = {
    getState: () => state,
    subscribe: () => () => {},
    acquireNoteTitles: () => (acquired.count += 1),
    releaseNoteTitles: () => (acquired.count -= 1),
  } as unknown as NotesStore;
  return { store, acquired };
}

function render(noteTitles: readonly NoteTitle[], currentNoteId: string | null = null) {
  const picks: AttachPick[] = [];
  const onClose = vi.fn();
  const { store, acquired } = titlesStore(noteTitles);
  view = renderView(
    <MantineProvider>
      <NotesStoreProvider store={store}>
        <div data-outside="">outside</div>
        <AttachToNotePicker target={{ at: { x: 10, y: 10 }, currentNoteId }} onPick={(pick) => picks.push(pick)} onClose={onClose} />
      </NotesStoreProvider>
    </MantineProvider>,
  );
  const input = document.querySelector<HTMLInputElement>('[data-attach-picker-search]')!;
  const key = (k: string) => act(() => void input.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true })));
  const type = (text: string) =>
    act(() => {
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
      setter.call(input, text);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
  const active = () => document.querySelector('[data-attach-picker] [data-active]')?.getAttribute('data-attach-note-id') ?? null;
  return { picks, onClose, key, type, active, acquired };
}

const NOTES = [title('family', 'Family', 30), title('groceries', 'Groceries', 20), title('garden', 'Garden', 10)];

it('starts on the first note that can be picked, skips the current one with the keys, and Enter picks', () => {
  const { picks, key, active, acquired } = render(NOTES, 'family');
  expect(acquired.count).toBe(1);
  expect(document.querySelector('[data-attach-note-id="family"]')?.hasAttribute('disabled')).toBe(true);
  expect(active()).toBe('groceries');
  key('ArrowUp');
  expect(active()).toBe('groceries');
  key('ArrowDown');
  expect(active()).toBe('garden');
  key('ArrowDown');
  expect(active()).toBe('garden');
  key('Enter');
  expect(picks).toEqual([{ kind: 'existing', noteId: 'garden' }]);
});

it('offers to create a note from a query no title matches, and Enter creates it', () => {
  const { picks, key, type } = render(NOTES);
  type('  Phone calls ');
  const create = document.querySelector<HTMLButtonElement>('[data-attach-picker-create]')!;
  expect(create.disabled).toBe(false);
  key('Enter');
  expect(picks).toEqual([{ kind: 'create', query: 'Phone calls' }]);
});

it('creates nothing from a blank query when there is no note at all', () => {
  const { picks, key } = render([]);
  expect(document.querySelector<HTMLButtonElement>('[data-attach-picker-create]')!.disabled).toBe(true);
  key('Enter');
  expect(picks).toEqual([]);
});

it('closes on Escape and on a press outside, and lets the note titles go when it closes', () => {
  const { onClose, key, acquired } = render(NOTES);
  key('Escape');
  expect(onClose).toHaveBeenCalledTimes(1);
  act(() => void document.querySelector('[data-outside]')!.dispatchEvent(new Event('pointerdown', { bubbles: true })));
  expect(onClose).toHaveBeenCalledTimes(2);
  view.rerender(<MantineProvider />);
  expect(acquired.count).toBe(0);
});

// Leaving a note: untouched empty notes are deleted for good, pending memberships are applied,
// and a note whose text has not reached the database is never discarded.

import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { insertEntityTag, insertTag } from '../../domain/purge/testRows';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { cachedNote } from './moduleFunctions';
import { bodyOf, exists, recording, switchable, testStore } from './testKit';

let host: SqlHost;

beforeAll(async () => {
  host = await startSqlHost();
});
afterAll(async () => {
  await host.stop();
});
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
});
afterEach(() => {
  vi.useRealTimers();
});

function setup() {
  const base = host.adapter('main');
  const switches = switchable(base);
  const { store, saveFailures } = testStore(switches.adapter);
  return { store, saveFailures, switches, db: base };
}

async function archived(db: ReturnType<typeof setup>['db'], id: string): Promise<boolean> {
  const rows = await db.select('SELECT is_archived FROM entities WHERE id = ?', [id]);
  return rows[0]?.['is_archived'] === 1;
}

describe('leaving a new note', () => {
  it('created in the archive and left untouched deletes it for good', async () => {
    const { store, db } = setup();
    await store.setView('archive');
    const note = await store.createNote({ content: '\n', contentType: 'text' });
    store.registerPendingMembership(note.id, 'archive');
    await store.openNote(note.id);
    await store.closeTab(note.id);
    expect(await exists(db, note.id)).toBe(false);
    expect(cachedNote(store.getState(), note.id)).toBeNull();
  });

  it('created in the archive and typed into is archived with its first save', async () => {
    const { store, db } = setup();
    await store.setView('archive');
    const note = await store.createNote({ content: '\n', contentType: 'text' });
    store.registerPendingMembership(note.id, 'archive');
    await store.openNote(note.id);
    store.queueContentUpdate(note.id, 'Archived thought');
    await vi.advanceTimersByTimeAsync(500);
    await store.flushContentUpdate(note.id);
    expect(await archived(db, note.id)).toBe(true);
    expect(store.getState().notes.map((n) => n.id)).toContain(note.id);
    await store.closeTab(note.id);
    expect(await exists(db, note.id)).toBe(true);
  });

  it('left untouched in the notes place is deleted without a read of the list, which never showed it', async () => {
    const recorder = recording(host.adapter('main'));
    const { store } = testStore(recorder.adapter);
    await store.setView('notes');
    const listed = store.getState().notes;
    const note = await store.createNote({ content: '\n', contentType: 'text' });
    await store.openNote(note.id);
    const since = recorder.statements.length;
    await store.closeTab(note.id);
    expect(await exists(host.adapter('main'), note.id)).toBe(false);
    expect(recorder.statements.slice(since).filter((s) => s.sql.includes('ORDER BY'))).toEqual([]);
    expect(store.getState().notes).toBe(listed);
  });

  it('replaced as the preview by another note is left like a closed one', async () => {
    const { store, db } = setup();
    const first = await store.createNote({ content: '\n', contentType: 'text' });
    const second = await store.createNote({ content: 'Second\n', contentType: 'text' });
    await store.openNote(first.id);
    await store.openNote(second.id);
    expect(await exists(db, first.id)).toBe(false);
    expect(store.getState().openTabIds).toEqual([]);
  });

  it('with a live tag is never discarded, even empty and never edited', async () => {
    const { store, db } = setup();
    const note = await store.createNote({ content: '\n', contentType: 'text' });
    await insertEntityTag(db, note.id, await insertTag(db));
    await store.openNote(note.id);
    await store.closeTab(note.id);
    expect(await exists(db, note.id)).toBe(true);
  });

  it('whose text failed to save is kept open unless the user chooses otherwise, and its text written once writes work', async () => {
    const { store, switches, saveFailures, db } = setup();
    const note = await store.createNote({ content: '\n', contentType: 'text' });
    await store.openNote(note.id);
    switches.failWrites = true;
    store.queueContentUpdate(note.id, 'Unsaved words');
    await vi.advanceTimersByTimeAsync(500);
    await vi.waitFor(() => expect(saveFailures).toHaveLength(1));
    // Its tab closes only if the user chooses to lose the text; kept, the note stays open.
    const closing = store.closeTab(note.id);
    await vi.waitFor(() => expect(store.getState().unstoredQuestion?.notes.map((n) => n.id)).toEqual([note.id]));
    store.answerUnstoredQuestion(store.getState().unstoredQuestion!.id, 'keep');
    await closing;
    expect(store.getState().workspace.groups.some((group) => group.tabs.some((tab) => tab.id === note.id))).toBe(true);
    expect(await exists(db, note.id)).toBe(true);

    switches.failWrites = false;
    await store.flushOpenNote();
    expect(await bodyOf(db, note.id)).toBe('Unsaved words');
  });

  it('is discarded by the window close path when untouched', async () => {
    const { store, db } = setup();
    const note = await store.createNote({ content: '\n', contentType: 'text' });
    await store.openNote(note.id);
    await store.flushOpenNote();
    expect(await exists(db, note.id)).toBe(false);
  });

  it('in a note window is discarded when the window closes, without reporting the note gone', async () => {
    const { store: main, db } = setup();
    const note = await main.createNote({ content: '\n', contentType: 'text' });
    let gone = 0;
    const { store } = testStore(host.adapter(`note-${note.id}`), { onSingleNoteGone: () => (gone += 1) });
    await store.openSingleNote(note.id);
    await store.flushOpenNote();
    expect(await exists(db, note.id)).toBe(false);
    expect(gone).toBe(0);
  });

  it('that went to a window is not discarded on its way there', async () => {
    const { store, db } = setup();
    const note = await store.createNote({ content: '\n', contentType: 'text' });
    await store.openNote(note.id);
    await store.popOutNote(note.id, { toWindow: true });
    expect(await exists(db, note.id)).toBe(true);
    expect(store.getState().windowedNoteIds).toEqual([note.id]);
    expect(store.getState().cardRingIds).toEqual([]);
  });
});

describe('lists', () => {
  it('leave out untouched empty notes', async () => {
    const { store } = setup();
    const empty = await store.createNote({ content: '\n', contentType: 'text' });
    const real = await store.createNote({ content: 'Real\n', contentType: 'text' });
    await store.setView('notes');
    const ids = store.getState().notes.map((n) => n.id);
    expect(ids).toContain(real.id);
    expect(ids).not.toContain(empty.id);
  });
});

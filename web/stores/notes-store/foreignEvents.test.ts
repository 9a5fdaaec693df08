// Change events from other windows on the real host: what re-reads, what is ignored, purges, and
// ids that reach the database only as bound parameters.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { NOTES_CHANGED_EVENT } from '../../domain/db/changeEvents';
import { purgeEntities } from '../../domain/purge';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { createNote, softDeleteNote, updateNoteContent } from '../../feature/notes-crud/notesRepository';
import { recording, testStore, type Statement } from './testKit';
import { cachedNote } from './moduleFunctions';

let host: SqlHost;
let windows = 0;

beforeAll(async () => {
  host = await startSqlHost();
});
afterAll(async () => {
  await host.stop();
});

/** Another window of the program, writing through the repositories. */
function otherWindow() {
  windows += 1;
  return host.adapter(`note-other${windows}`);
}

/** The event has reached the store when its sending answers: whatever it set going has run once the host is settled. */
const settle = () => host.settled();
const listReads = (statements: readonly Statement[]) => statements.filter((s) => s.sql.includes('is_conflict_copy = 0 AND is_deleted = 0'));

function mainStore() {
  const recorder = recording(host.adapter('main'));
  const { store } = testStore(recorder.adapter);
  return { store, statements: recorder.statements };
}

describe('"notes-changed" from another window', () => {
  it("takes a listed note's new text in place, without reading the list again", async () => {
    const other = otherWindow();
    const { store, statements } = mainStore();
    const note = await createNote(other, 'dev-2', 'Before\n', 'text');
    await store.setView('notes');
    const order = store.getState().notes.map((n) => n.id);
    const before = listReads(statements).length;
    await updateNoteContent(other, 'dev-2', note.id, 'After\n');
    await expect.poll(() => cachedNote(store.getState(), note.id)?.title).toBe('After');
    expect(listReads(statements).length).toBe(before);
    expect(store.getState().notes.map((n) => n.id)).toEqual(order);
  });

  it('re-reads the list for a new note (a membership change)', async () => {
    const other = otherWindow();
    const { store } = mainStore();
    await store.setView('notes');
    const note = await createNote(other, 'dev-2', 'Born elsewhere\n', 'text');
    await expect.poll(() => store.getState().notes.map((n) => n.id)).toContain(note.id);
  });

  it('with only modified ids of notes neither listed nor shown does not reload while no reload runs', async () => {
    const other = otherWindow();
    const { store, statements } = mainStore();
    await store.setView('notes');
    const before = listReads(statements).length;
    await other.emitEvent(NOTES_CHANGED_EVENT, { sourceWindowLabel: other.currentWindowLabel(), modified: ['not-here-1', 'not-here-2'] });
    await settle();
    expect(listReads(statements).length).toBe(before);
  });

  it('sent by this window itself is ignored', async () => {
    const { store, statements } = mainStore();
    await store.setView('notes');
    const before = listReads(statements).length;
    await host.adapter('main').emitEvent(NOTES_CHANGED_EVENT, { sourceWindowLabel: 'main', membership: ['x'] });
    await settle();
    expect(listReads(statements).length).toBe(before);
  });

  it('an active search re-reads for any modified id', async () => {
    const other = otherWindow();
    const { store, statements } = mainStore();
    await store.setSearchQuery('notes', 'anything', false, {});
    const searches = () => statements.filter((s) => s.sql.includes('entities_note_fts')).length;
    const before = searches();
    await other.emitEvent(NOTES_CHANGED_EVENT, { sourceWindowLabel: other.currentWindowLabel(), modified: ['not-here'] });
    await expect.poll(searches).toBeGreaterThan(before);
  });

  it('raises the link graph version for changed links', async () => {
    const other = otherWindow();
    const { store } = mainStore();
    const version = store.getState().linkGraphVersion;
    await other.emitEvent(NOTES_CHANGED_EVENT, { sourceWindowLabel: other.currentWindowLabel(), linksChanged: true });
    await expect.poll(() => store.getState().linkGraphVersion).toBe(version + 1);
  });

  it('purged ids close their tabs, leave the histories and drop pending text', async () => {
    const other = otherWindow();
    const { store } = mainStore();
    const keep = await store.createNote({ content: 'Keep\n', contentType: 'text' });
    const doomed = await store.createNote({ content: 'Doomed\n', contentType: 'text' });
    await store.openNoteInNewGroup(keep.id);
    await store.openNote(doomed.id);
    store.queueContentUpdate(doomed.id, 'Doomed text');
    await softDeleteNote(other, 'dev-2', doomed.id);
    await purgeEntities(other, [doomed.id]);
    await expect.poll(() => store.getState().cardRingIds).toEqual([keep.id]);
    const histories = store.getState().workspace.groups.flatMap((g) => g.history.stack.map((r) => r.id));
    expect(histories).not.toContain(doomed.id);
    await expect(store.flushContentUpdate(doomed.id)).resolves.toBeUndefined();
  });
});

describe('a satellite window store', () => {
  it('ignores changes of notes it does not know and follows its own note', async () => {
    const other = otherWindow();
    const own = await createNote(other, 'dev-2', 'Mine\n', 'text');
    const recorder = recording(host.adapter(`note-${own.id}`));
    const { store } = testStore(recorder.adapter);
    await store.openSingleNote(own.id);
    expect(store.getState().notes.map((n) => n.id)).toEqual([own.id]);
    const reads = () => recorder.statements.filter((s) => s.sql.includes("WHERE kind = 'note' AND id = ?")).length;
    const before = reads();

    const stranger = await createNote(other, 'dev-2', 'Stranger\n', 'text');
    await updateNoteContent(other, 'dev-2', stranger.id, 'Stranger changed\n');
    await settle();
    expect(reads()).toBe(before);

    await updateNoteContent(other, 'dev-2', own.id, 'Mine changed\n');
    await expect.poll(() => cachedNote(store.getState(), store.getState().notes[0]?.id)?.title).toBe('Mine changed');
  });

  it('calls onSingleNoteGone when its note is purged', async () => {
    const other = otherWindow();
    const own = await createNote(other, 'dev-2', 'Short-lived\n', 'text');
    let gone = 0;
    const { store } = testStore(host.adapter(`note-${own.id}`), { onSingleNoteGone: () => (gone += 1) });
    await store.openSingleNote(own.id);
    await softDeleteNote(other, 'dev-2', own.id);
    await purgeEntities(other, [own.id]);
    await expect.poll(() => gone).toBe(1);
  });
});

describe('ids from other windows', () => {
  it('reach the database only as bound parameters, the whole list as one', async () => {
    const other = otherWindow();
    const { store, statements } = mainStore();
    store.acquireNoteTitles();
    await expect.poll(() => statements.some((s) => s.sql.includes('id, title, color'))).toBe(true);
    await store.setView('notes');
    const hostile = ["x') OR 1=1 --", 'a"; DROP TABLE entities; --', '', 42, null];
    const ids = [...Array.from({ length: 1200 }, (_, i) => `bulk-${i}`), ...hostile];
    const mark = statements.length;
    const byIds = () =>
      statements.slice(mark).filter((s) => s.sql.includes('SELECT e.id AS id, e.title AS title') && s.sql.includes('json_each(?)'));
    await other.emitEvent(NOTES_CHANGED_EVENT, { sourceWindowLabel: other.currentWindowLabel(), membership: ids, modified: ids });
    await expect.poll(() => byIds().length).toBeGreaterThanOrEqual(1);
    await store.whenIdle();
    for (const statement of statements.slice(mark)) {
      expect(statement.sql).not.toContain('OR 1=1');
      expect(statement.sql).not.toContain('DROP TABLE');
    }
    const [read] = byIds();
    expect(read!.params).toHaveLength(1);
    expect(JSON.parse(String(read!.params[0]))).toEqual(ids.filter((id) => typeof id === 'string' && id !== ''));
    expect((await host.adapter('main').select('SELECT count(*) AS n FROM entities')).length).toBe(1);
  });
});

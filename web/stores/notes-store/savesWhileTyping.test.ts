// A note's text saved by its timer while the keys keep coming, on the real host: the text is
// written at once, and the note's card and title entry follow it in the next pause of the typing
// (each of those changes renders the place and the panel again), never while the keys come. A
// flush, as when the note is left, refreshes them before it answers.

import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { withSelect } from '../../test/withSelect';
import { bodyOf, bodyWrites, recording, testStore } from './testKit';
import { TYPING_PAUSE_MS } from './typing';

let host: SqlHost;

beforeAll(async () => {
  host = await startSqlHost();
});
afterAll(async () => {
  await host.stop();
});

/** The next turn of the page's tasks: a key at every turn never leaves the pause a save waits for. */
const nextTurn = () => new Promise((resolve) => setTimeout(resolve, 0));

async function listedNote(wrap: (adapter: PlatformAdapter) => PlatformAdapter = (adapter) => adapter) {
  const base = host.adapter('main');
  const recorder = recording(wrap(base));
  const { store, saveFailures } = testStore(recorder.adapter);
  const note = await store.createNote({ content: `Typed ${Math.random().toString(36).slice(2, 8)}\nbody`, contentType: 'text' });
  await store.flushContentUpdate(note.id);
  await store.setView('notes');
  store.acquireNoteTitles();
  await vi.waitFor(() => expect(store.getState().noteTitles.some((entry) => entry.id === note.id)).toBe(true));
  await vi.waitFor(() => expect(store.getState().notes.some((entry) => entry.id === note.id)).toBe(true));
  return { store, saveFailures, id: note.id, base, statements: recorder.statements };
}

describe('a timed save while the keys keep coming', () => {
  it('writes the text at once and refreshes the card and the title entry only in a pause', async () => {
    const { store, saveFailures, id, base, statements } = await listedNote();
    const card = () => store.getState().notes.find((entry) => entry.id === id);
    const titleEntry = () => store.getState().noteTitles.find((entry) => entry.id === id);
    const keys: number[] = [];
    // When the card or the title entry of the note changed.
    const changes: number[] = [];
    let seen = { card: card(), title: titleEntry() };
    const stop = store.subscribe(() => {
      const now = { card: card(), title: titleEntry() };
      if (now.card !== seen.card || now.title !== seen.title) changes.push(performance.now());
      seen = now;
    });
    const before = bodyWrites(statements).length;
    let text = 'Typed on\n';
    const type = () => {
      text += 'k';
      keys.push(performance.now());
      store.queueContentUpdate(id, text);
    };
    // A key at every turn (never the half second a save waits for) until the timer's save of the
    // steady typist is in the database, and ten keys after it. The write is sent inside a
    // transaction, so the row is read (on another connection) until the commit shows.
    let committed = false;
    let reading = false;
    for (let after = 0; after < 10;) {
      type();
      await nextTurn();
      if (committed) after += 1;
      else if (!reading && bodyWrites(statements).length > before) {
        reading = true;
        void bodyOf(base, id).then((body) => {
          committed = body?.startsWith('Typed on\nk') ?? false;
          reading = false;
        });
      }
    }
    // The typing stops: the card and the title entry follow the saved text.
    const [row] = await base.select('SELECT updated_at FROM entities WHERE id = ?', [id]);
    await vi.waitFor(() => expect(card()?.updatedAt).toBeGreaterThanOrEqual(Number(row?.['updated_at'])), { timeout: 10_000 });
    await vi.waitFor(() => expect(titleEntry()?.updatedAt).toBe(card()?.updatedAt));
    stop();
    expect(changes.length).toBeGreaterThan(0);
    // Every change came in a pause of the typing (on a machine so busy that two keys came further
    // apart than that pause, in that gap).
    const lastKeyBefore = (at: number) => keys.filter((key) => key < at).at(-1)!;
    for (const at of changes) expect(at - lastKeyBefore(at)).toBeGreaterThanOrEqual(TYPING_PAUSE_MS);
    await store.flushContentUpdate(id);
    expect(await bodyOf(base, id)).toBe(text);
    expect(saveFailures).toEqual([]);
  });

  it('a flush right after such a save, the keys still coming, refreshes the card and title entry before it answers', async () => {
    const { store, id, base, statements } = await listedNote();
    const before = bodyWrites(statements).length;
    let text = 'Left while typing\n';
    // Keys at every turn until the timer's save has been written; then the note is left at once.
    while (bodyWrites(statements).length === before) {
      text += 'k';
      store.queueContentUpdate(id, text);
      await nextTurn();
    }
    await store.flushContentUpdate(id);
    const [row] = await base.select('SELECT updated_at FROM entities WHERE id = ?', [id]);
    expect(store.getState().notes.find((entry) => entry.id === id)?.updatedAt).toBe(Number(row?.['updated_at']));
    expect(store.getState().noteTitles.find((entry) => entry.id === id)?.title).toBe('Left while typing');
  });

  it("a flush while a pause's refresh is under way answers once that refresh is done", async () => {
    // The refresh's read of the note's record (by id) is held while the test says so.
    const hold = { armed: false, release: null as (() => void) | null };
    const wrap = (adapter: PlatformAdapter) =>
      withSelect(adapter, async (call, sql, ...rest) => {
        if (hold.armed && sql.includes('AS wanted CROSS JOIN entities')) {
          hold.armed = false;
          await new Promise<void>((resolve) => (hold.release = resolve));
        }
        return call(sql, ...rest);
      });
    const { store, id, base, statements } = await listedNote(wrap);
    const before = bodyWrites(statements).length;
    let text = 'Paused then left\n';
    hold.armed = true;
    while (bodyWrites(statements).length === before) {
      text += 'k';
      store.queueContentUpdate(id, text);
      await nextTurn();
    }
    // The typing stops: in its pause the refresh begins, and its read is held.
    await vi.waitFor(() => expect(hold.release).not.toBeNull(), { timeout: 10_000 });
    let answered = false;
    const flushed = store.flushContentUpdate(id).then(() => (answered = true));
    await nextTurn();
    expect(answered).toBe(false);
    hold.release!();
    await flushed;
    const [row] = await base.select('SELECT updated_at FROM entities WHERE id = ?', [id]);
    expect(store.getState().notes.find((entry) => entry.id === id)?.updatedAt).toBe(Number(row?.['updated_at']));
    expect(store.getState().noteTitles.find((entry) => entry.id === id)?.title).toBe('Paused then left');
    expect(await bodyOf(base, id)).toBe(text);
  });

  it('a flush refreshes the card before it answers, keys or not', async () => {
    const { store, id } = await listedNote();
    const before = store.getState().notes.find((entry) => entry.id === id)!.updatedAt;
    store.queueContentUpdate(id, 'Flushed while typing\nbody');
    await store.flushContentUpdate(id);
    expect(store.getState().notes.find((entry) => entry.id === id)!.updatedAt).toBeGreaterThan(before);
    expect(store.getState().noteTitles.find((entry) => entry.id === id)?.title).toBe('Flushed while typing');
  });
});

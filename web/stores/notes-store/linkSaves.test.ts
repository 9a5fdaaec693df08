// A note's text is stored on its own and its link rows follow: a note of many links is kept
// whole even while its links are still being found, a save the host rolled back is written again,
// and a save that cannot be written is reported with its text kept and written again.

import { beforeAll, describe, expect, it, vi } from 'vitest';
import type * as LinkTitleScan from '../../feature/notes-crud/linkTitleScan';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { bodyOf, switchable, testStore } from './testKit';

/** While `holding`, every scan waits until the test lets the held ones go. */
const scans = vi.hoisted(() => ({ holding: false, held: [] as (() => void)[] }));

vi.mock('../../feature/notes-crud/linkTitleScan', async (importOriginal) => {
  const original = await importOriginal<typeof LinkTitleScan>();
  return {
    ...original,
    scanLinkTitles: async (body: string) => {
      if (scans.holding) await new Promise<void>((resolve) => scans.held.push(resolve));
      return original.scanLinkTitles(body);
    },
  };
});

// A transaction with no statement for 3 s is rolled back by the host (20 s in the program).
const host = setUpSqlHost({ idleTimeoutMs: 3000 });
let db: PlatformAdapter;
beforeAll(() => {
  db = host.adapter('main');
});

async function linkTitles(id: string): Promise<string[]> {
  const rows = await db.select('SELECT target_title_raw AS title FROM note_links WHERE source_note_id = ? ORDER BY rowid', [id]);
  return rows.map((row) => String(row['title']));
}

const indexNote = (count: number) => ['Index', ...Array.from({ length: count }, (_, i) => `[[Target ${i}]]`)].join('\n');

describe('a note of many links', () => {
  it('is stored before its links are found, and its links and the link panes catch up after', async () => {
    const { store, saveFailures } = testStore(db);
    const target = await store.createNote({ content: 'Target 7\n', contentType: 'text' });
    const note = await store.createNote({ content: 'Start\n', contentType: 'text' });
    const text = indexNote(2000);
    scans.holding = true;
    try {
      store.queueContentUpdate(note.id, text);
      await vi.waitFor(() => expect(scans.held).toHaveLength(1), { timeout: 10_000 });
      // The links are still being found: the text is stored already.
      expect(await bodyOf(db, note.id)).toBe(text);
      expect(await linkTitles(note.id)).toEqual([]);
      const graphBefore = store.getState().linkGraphVersion;
      scans.holding = false;
      scans.held.splice(0).forEach((release) => release());
      await vi.waitFor(async () => expect(await linkTitles(note.id)).toHaveLength(2000), { timeout: 20_000 });
      expect((await linkTitles(note.id)).slice(0, 2)).toEqual(['Target 0', 'Target 1']);
      await vi.waitFor(() => expect(store.getState().linkGraphVersion).toBeGreaterThan(graphBefore));
      const outgoing = await store.getOutgoingLinks(note.id);
      expect(outgoing).toHaveLength(2000);
      expect(outgoing).toContainEqual(expect.objectContaining({ kind: 'resolved', noteId: target.id }));
      expect(saveFailures).toEqual([]);
    } finally {
      scans.holding = false;
      scans.held.splice(0).forEach((release) => release());
    }
  });

  it('keeps the links of the newest text when texts are saved while links are written', async () => {
    const { store } = testStore(db);
    const note = await store.createNote({ content: 'Start\n', contentType: 'text' });
    scans.holding = true;
    try {
      store.queueContentUpdate(note.id, 'Index\n[[Old one]] [[Kept]]');
      await store.flushContentUpdate(note.id);
      await vi.waitFor(() => expect(scans.held).toHaveLength(1));
      store.queueContentUpdate(note.id, 'Index\n[[Kept]] [[New one]]');
      await store.flushContentUpdate(note.id);
      expect(await bodyOf(db, note.id)).toBe('Index\n[[Kept]] [[New one]]');
    } finally {
      scans.holding = false;
      scans.held.splice(0).forEach((release) => release());
    }
    await vi.waitFor(async () => expect(await linkTitles(note.id)).toEqual(['Kept', 'New one']), { timeout: 10_000 });
  });
});

describe('a save that fails', () => {
  it('is written again after the host rolled its transaction back, without a failure notice', async () => {
    let holdOnce = false;
    const base = host.adapter('main');
    const stalling = new Proxy(base, {
      get(target, key, receiver) {
        const value = Reflect.get(target, key, receiver) as unknown;
        if (typeof value !== 'function') return value;
        const call = (value as (...args: unknown[]) => Promise<unknown>).bind(target);
        if (key !== 'executeInTransaction') return call;
        return async (...args: unknown[]) => {
          // The page stalls between two statements of the first save until the host gives up on it.
          if (holdOnce && String(args[1]).startsWith('UPDATE entities_note_fts')) {
            holdOnce = false;
            await vi.waitFor(() => expect(host.log).toContain('no statement for 3000 ms'), { timeout: 20_000 });
          }
          return call(...args);
        };
      },
    });
    const { store, saveFailures } = testStore(stalling);
    const note = await store.createNote({ content: 'Start\n', contentType: 'text' });
    holdOnce = true;
    store.queueContentUpdate(note.id, 'Kept after a rollback');
    await vi.waitFor(async () => expect(await bodyOf(db, note.id)).toBe('Kept after a rollback'), { timeout: 30_000 });
    expect(holdOnce).toBe(false);
    expect(saveFailures).toEqual([]);
  });

  it('is reported at its third failure in a row, and stored by a later try once writes work again', async () => {
    const switches = switchable(host.adapter('main'));
    let begins = 0;
    const counting = new Proxy(switches.adapter, {
      get(target, key, receiver) {
        if (key === 'beginTransaction') begins += 1;
        return Reflect.get(target, key, receiver) as unknown;
      },
    });
    const { store, saveFailures } = testStore(counting);
    const note = await store.createNote({ content: 'Start\n', contentType: 'text' });
    begins = 0;
    switches.failWrites = true;
    store.queueContentUpdate(note.id, 'Precious text');
    await vi.waitFor(() => expect(saveFailures).toHaveLength(1), { timeout: 10_000 });
    expect(saveFailures[0]).toEqual({ noteId: note.id, message: 'disk I/O error (test)' });
    // The write and its two quick retries.
    expect(begins).toBe(3);
    expect(await bodyOf(db, note.id)).toBe('Start\n');
    expect(store.getState().unstoredNoteIds.has(note.id)).toBe(true);

    // No key, no flush: the next try, 4 s later, stores it.
    switches.failWrites = false;
    await vi.waitFor(async () => expect(await bodyOf(db, note.id)).toBe('Precious text'));
    expect(store.getState().unstoredNoteIds.has(note.id)).toBe(false);
    expect(saveFailures).toHaveLength(1);
  });
});

// A note whose link rows are still to write (its text stored, the program ended before its links)
// and that is in the trash when they would be written: its rows follow when it is live again,
// whichever way it comes back, from this window or another, alone or with others. Its text's mark
// stays until then, also when it goes to the trash while the start writes the rows.

import { beforeAll, describe, expect, it, vi } from 'vitest';
import type { DataAccess, PlatformAdapter } from '../../platform/adapter/types';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import {
  catchUpNoteLinks,
  catchUpPendingNoteLinks,
  setNoteArchived,
  softDeleteNote,
  updateNoteBody,
  updateNoteContent,
} from '../../feature/notes-crud/notesRepository';
import { fresh } from '../../feature/notes-crud/testKit';
import type { NotesStore } from './types';
import { DEVICE, testStore } from './testKit';

const host = setUpSqlHost();
let main: PlatformAdapter;
let other: PlatformAdapter;
let mainStore: NotesStore;
let otherStore: NotesStore;

beforeAll(() => {
  main = host.adapter('main');
  other = host.adapter('note-window');
  mainStore = testStore(main).store;
  otherStore = testStore(other).store;
  // The link panes' view: the titles of the live notes held.
  mainStore.acquireNoteTitles();
});

/** The notes linking to the note, as its backlinks pane lists them once the titles show them. */
async function backlinksOf(id: string, expected: readonly string[]): Promise<string[]> {
  await vi.waitFor(() => expect(mainStore.getState().noteTitles.map((entry) => entry.id)).toEqual(expect.arrayContaining([...expected])));
  return (await mainStore.getBacklinks(id)).map((entry) => entry.id).sort();
}

async function linkRows(id: string): Promise<{ title: string; target: string | null }[]> {
  const rows = await main.select(
    'SELECT target_title_raw AS title, target_note_id AS target FROM note_links WHERE source_note_id = ? ORDER BY target_title_raw',
    [id],
  );
  return rows.map((row) => ({ title: String(row['title']), target: typeof row['target'] === 'string' ? row['target'] : null }));
}

async function marked(id: string): Promise<boolean> {
  return (await main.select("SELECT 1 FROM meta WHERE key = 'links_pending:' || ?", [id])).length > 0;
}

/** A live note titled `title`, with no links. */
async function plainNote(title: string): Promise<string> {
  return (await mainStore.createNote({ content: `${title}\n`, contentType: 'text' })).id;
}

/**
 * A note whose text links to `targets` is stored and its link rows are not: the program ended
 * between the two (its next start finds the mark).
 */
async function pendingNote(title: string, targets: readonly string[]): Promise<string> {
  const id = await plainNote(title);
  const saved = await updateNoteBody(main, DEVICE, id, [title, ...targets.map((target) => `[[${target}]]`)].join('\n'));
  expect(saved).not.toBeNull();
  expect(await marked(id)).toBe(true);
  return id;
}

/** The start's catch-up of the marked notes' link rows. */
const start = (adapter: DataAccess = main) => catchUpPendingNoteLinks(adapter);

/**
 * The adapter, whose first transaction waits for `first` to run: the user acts while the start's
 * catch-up reads a note's text and finds its links, before it writes them.
 */
function actingBeforeFirstWrite(base: PlatformAdapter, first: () => Promise<unknown>): DataAccess {
  let acted = false;
  return new Proxy(base, {
    get(target, key, receiver) {
      const value = Reflect.get(target, key, receiver) as unknown;
      if (typeof value !== 'function') return value;
      const call = (value as (...args: unknown[]) => unknown).bind(target);
      if (key !== 'beginTransaction') return call;
      return async (...args: unknown[]) => {
        if (!acted) {
          acted = true;
          await first();
        }
        return call(...args);
      };
    },
  });
}

/** How the pending notes come to be in the trash. */
type Trashing = (ids: readonly string[]) => Promise<void>;

const trashings: Record<string, Trashing> = {
  'trashed after the start met it live and wrote nothing for it': async (ids) => {
    // The user trashes it while the start's catch-up finds its links.
    await start(actingBeforeFirstWrite(main, () => mainStore.softDeleteNotes(ids)));
  },
  'trashed before the start reached it': async (ids) => {
    await mainStore.softDeleteNotes(ids);
    expect(await start()).toBe(0);
  },
  'already in the trash at the start (the program ended after the trash)': async (ids) => {
    for (const id of ids) await softDeleteNote(main, DEVICE, id);
    expect(await start()).toBe(0);
  },
  'trashed in the session while its save’s rows were on their way': async (ids) => {
    for (const id of ids) {
      const [row] = await main.select('SELECT body, local_seq FROM entities WHERE id = ?', [id]);
      await mainStore.softDelete(id);
      // The save's write of the rows meets the note in the trash and writes nothing.
      expect(await catchUpNoteLinks(main, id, { content: String(row!['body']), localSeq: Number(row!['local_seq']) })).toBe(false);
    }
  },
};

/** Each way a note comes back from the trash. */
const restorings: Record<string, (ids: readonly string[]) => Promise<void>> = {
  'restored from its panel’s trash banner': async (ids) => {
    for (const id of ids) await mainStore.restore(id);
  },
  'restored from the trash place with the others selected': (ids) => mainStore.restoreNotes(ids),
  'restored in another window': async (ids) => {
    if (ids.length === 1) await otherStore.restore(ids[0]!);
    else await otherStore.restoreNotes(ids);
  },
};

const cases = Object.entries(trashings).flatMap(([trashing, trash]) =>
  Object.entries(restorings).flatMap(([restoring, restore]) =>
    [1, 3].map((count) => ({ name: `${count === 1 ? 'one note' : `${count} notes`} ${trashing}, ${restoring}`, count, trash, restore })),
  ),
);

describe('the link rows of a note that comes back from the trash before they were written', () => {
  it.each(cases)('$name: its rows are written', async ({ count, trash, restore }) => {
    const target = fresh('Target');
    const targetId = await plainNote(target);
    const ids: string[] = [];
    for (let i = 0; i < count; i += 1) ids.push(await pendingNote(fresh('Pending'), [target, `Missing ${i}`]));
    await trash(ids);
    for (const id of ids) {
      expect(await linkRows(id)).toEqual([]);
      expect(await marked(id)).toBe(true);
    }

    await restore(ids);
    for (const [i, id] of ids.entries()) {
      await vi.waitFor(async () => expect(await linkRows(id)).toHaveLength(2), { timeout: 10_000 });
      expect(await linkRows(id)).toEqual([
        { title: `Missing ${i}`, target: null },
        { title: target, target: targetId },
      ]);
      expect(await marked(id)).toBe(false);
    }
    // Its links and the backlinks of its target are shown.
    expect(await backlinksOf(targetId, ids)).toEqual([...ids].sort());
  });
});

describe('the family of a pending note', () => {
  it('archived, trashed and restored: it comes back to the archive with its rows', async () => {
    const target = fresh('Target');
    const targetId = await plainNote(target);
    const id = await pendingNote(fresh('Archived'), [target]);
    await setNoteArchived(main, DEVICE, id, true);
    await mainStore.softDelete(id);
    expect(await start()).toBe(0);
    await mainStore.restore(id);
    await vi.waitFor(async () => expect(await linkRows(id)).toEqual([{ title: target, target: targetId }]), { timeout: 10_000 });
    const [row] = await main.select('SELECT is_archived FROM entities WHERE id = ?', [id]);
    expect(row!['is_archived']).toBe(1);
  });

  it.each([
    ['archived', [true]],
    ['archived and unarchived', [true, false]],
  ])('%s while its rows wait: the start writes them', async (_name, steps) => {
    const target = fresh('Target');
    const targetId = await plainNote(target);
    const id = await pendingNote(fresh('Shelved'), [target]);
    for (const archived of steps as boolean[]) await mainStore.setArchived(id, archived);
    expect(await start()).toBeGreaterThanOrEqual(1);
    expect(await linkRows(id)).toEqual([{ title: target, target: targetId }]);
    expect(await marked(id)).toBe(false);
  });

  it('linked from other notes: its backlinks show once it is restored, also from a note saved while it was in the trash', async () => {
    const title = fresh('Linked');
    const id = await pendingNote(title, [fresh('Elsewhere')]);
    const before = await plainNote(fresh('Before'));
    await updateNoteContent(main, DEVICE, before, `Before\n[[${title}]]`);
    await mainStore.softDelete(id);
    // Saved while its target is in the trash: the link no longer has a live note to point at.
    const during = await plainNote(fresh('During'));
    await updateNoteContent(main, DEVICE, during, `During\n[[${title}]]`);
    expect(await linkRows(during)).toEqual([{ title, target: null }]);

    await mainStore.restore(id);
    expect((await linkRows(before))[0]!.target).toBe(id);
    expect((await linkRows(during))[0]!.target).toBe(id);
    expect(await backlinksOf(id, [id, before, during])).toEqual([before, during].sort());
  });

  it('restored with many notes at once: every pending note’s rows are written, the others are left as they are', async () => {
    const target = fresh('Target');
    const targetId = await plainNote(target);
    const pending: string[] = [];
    for (let i = 0; i < 12; i += 1) pending.push(await pendingNote(fresh('Many'), [target]));
    const plain: string[] = [];
    for (let i = 0; i < 12; i += 1) plain.push(await plainNote(fresh('Plain')));
    const all = [...pending, ...plain];
    await mainStore.softDeleteNotes(all);
    expect(await start()).toBe(0);
    await mainStore.restoreNotes(all);
    for (const id of pending)
      await vi.waitFor(async () => expect(await linkRows(id)).toEqual([{ title: target, target: targetId }]), { timeout: 10_000 });
    for (const id of plain) expect(await linkRows(id)).toEqual([]);
    expect(await backlinksOf(targetId, pending)).toEqual([...pending].sort());
  });
});

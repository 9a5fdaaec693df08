// Link rows left unwritten by a program that ended between a note's text and its links: the text's
// transaction marks them, the links' transaction clears the mark, and the next start writes the
// rows of every marked note from its stored text.
import { beforeAll, describe, expect, it } from 'vitest';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { catchUpPendingNoteLinks, createNote, softDeleteNote, updateNoteBody, updateNoteContent } from './notesRepository';
import { DEVICE } from './testKit';

const host = setUpSqlHost();
let db: HostAdapter;

beforeAll(() => {
  db = host.adapter();
});

async function linkTitles(id: string): Promise<string[]> {
  const rows = await db.select('SELECT target_title_raw AS title FROM note_links WHERE source_note_id = ? ORDER BY target_title_raw', [id]);
  return rows.map((row) => String(row['title']));
}

async function marked(id: string): Promise<boolean> {
  return (await db.select("SELECT 1 FROM meta WHERE key = 'links_pending:' || ?", [id])).length > 0;
}

/** Ends with no mark left by an earlier case. */
async function settleMarks(): Promise<void> {
  await catchUpPendingNoteLinks(db);
  await db.execute("DELETE FROM meta WHERE key >= 'links_pending:' AND key < 'links_pending;'", []);
}

describe('link rows left behind by a program that ended after the text', () => {
  it.each([
    ['links where there were none', 'Plain\nno links', 'Index\n[[A]] and [[B]]', ['A', 'B']],
    ['other links', 'Index\n[[A]] and [[B]]', 'Index\n[[B]] and [[C]]', ['B', 'C']],
    ['no links where there were some', 'Index\n[[A]] and [[B]]', 'Index\nnone now', []],
  ])('%s: the text marks them and the next start writes them', async (_case, before, after, expected) => {
    await settleMarks();
    const note = await createNote(db, DEVICE, 'Start', 'text');
    await updateNoteContent(db, DEVICE, note.id, before);
    expect(await marked(note.id)).toBe(false);
    // The text is stored; the program ends before its links are written.
    expect(await updateNoteBody(db, DEVICE, note.id, after)).not.toBeNull();
    expect(await marked(note.id)).toBe(true);

    expect(await catchUpPendingNoteLinks(db)).toBe(1);
    expect(await linkTitles(note.id)).toEqual(expected);
    expect(await marked(note.id)).toBe(false);
    expect(await catchUpPendingNoteLinks(db)).toBe(0);
  });

  it('leaves no mark for a text without links whose note had none', async () => {
    const note = await createNote(db, DEVICE, 'Plain', 'text');
    await updateNoteBody(db, DEVICE, note.id, 'Plain\nstill no links');
    expect(await marked(note.id)).toBe(false);
  });

  it('marks a new note made with links until its rows are written', async () => {
    await settleMarks();
    const note = await createNote(db, DEVICE, 'Index\n[[A]]', 'text');
    expect(await marked(note.id)).toBe(false);
    expect(await linkTitles(note.id)).toEqual(['A']);
  });

  it('clears the mark of a note deleted for good and keeps that of a trashed one', async () => {
    await settleMarks();
    const gone = await createNote(db, DEVICE, 'Gone', 'text');
    const trashed = await createNote(db, DEVICE, 'Trashed', 'text');
    for (const note of [gone, trashed]) await updateNoteBody(db, DEVICE, note.id, `${note.title}\n[[A]]`);
    await db.execute('DELETE FROM entities WHERE id = ?', [gone.id]);
    await softDeleteNote(db, DEVICE, trashed.id);

    expect(await catchUpPendingNoteLinks(db)).toBe(0);
    expect([await marked(gone.id), await marked(trashed.id)]).toEqual([false, true]);
  });
});

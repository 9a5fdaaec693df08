import { beforeAll, describe, expect, it } from 'vitest';
import { onCommittedChanges, runInTransaction, type CommittedChanges } from '../../domain/db/transaction';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import {
  listBacklinks,
  listLinkTargets,
  listOutgoingLinks,
  pinLinkTarget,
  resolveLinkTitle,
  syncNoteLinks,
  unlinkTargets,
} from './noteLinks';
import { createNote, setNoteArchived, softDeleteNote, updateNoteContent } from './notesRepository';
import { countingBinds, DEVICE, fresh, insertManyNotes, recordStatements } from './testKit';

const host = setUpSqlHost();
let db: HostAdapter;

beforeAll(() => {
  db = host.adapter();
});

/** A note titled `title` whose last change is at `updatedAt`. */
async function noteAt(title: string, updatedAt: number, id?: string): Promise<string> {
  const note = await createNote(db, DEVICE, title, 'text');
  if (id === undefined) {
    await db.execute('UPDATE entities SET updated_at = ? WHERE id = ?', [updatedAt, note.id]);
    return note.id;
  }
  // A chosen id, to decide ties: the same row under another key.
  await db.execute('UPDATE entities SET id = ?, updated_at = ? WHERE id = ?', [id, updatedAt, note.id]);
  return id;
}

async function targets(sourceId: string): Promise<Record<string, string | null>> {
  const links = await listOutgoingLinks(db, sourceId);
  return Object.fromEntries(links.map((link) => [link.targetTitleRaw, link.targetNoteId]));
}

async function save(id: string, content: string) {
  let changes = {};
  // The text and its link rows are two transactions: their change sets together.
  const stop = onCommittedChanges(db, (c) => {
    changes = { ...changes, ...c };
  });
  await updateNoteContent(db, DEVICE, id, content);
  stop();
  return changes;
}

async function resolve(title: string) {
  return (await runInTransaction(db, (tx) => resolveLinkTitle(tx, title))).result;
}

describe('link rows of a body', () => {
  it.each([
    ['repeated and padded titles give one row', (t: string) => `Src\n[[${t}]] and [[${t}]] and [[ ${t} ]]`, (t: string) => [t]],
    ['links in inline code and fenced blocks are ignored', (t: string) => `Src\n\`[[${t}]]\`\n\n\`\`\`\n[[${t}]]\n\`\`\`\n`, () => []],
    ['blank and bracket-only links are ignored', () => 'Src\n[[   ]] [[ [ ]]', () => []],
    ['titles in order of first occurrence', (t: string) => `Src\n[[${t} b]] [[${t} a]] [[${t} b]]`, (t: string) => [`${t} b`, `${t} a`]],
    ['a single ] inside a link stays one link', (t: string) => `Src\n[[${t}]x]]`, (t: string) => [`${t}x`]],
    ['white space inside the title collapses', (t: string) => `Src\n[[${t}\t \tz]]`, (t: string) => [`${t} z`]],
  ])('%s', async (_name, body, expected) => {
    const t = fresh('Plan');
    const source = await createNote(db, DEVICE, body(t), 'text');
    const rows = await db.select('SELECT target_title_raw FROM note_links WHERE source_note_id = ? ORDER BY rowid', [source.id]);
    expect(rows.map((r) => r['target_title_raw'])).toEqual(expected(t));
  });

  it('matches a long title on its first 100 code points', async () => {
    const title = `${fresh('Long')}${'ё'.repeat(60)}${'😀'.repeat(60)}`;
    const target = await createNote(db, DEVICE, title, 'text');
    const source = await createNote(db, DEVICE, `Src\n[[${title}]]`, 'text');
    const [link] = await listOutgoingLinks(db, source.id);
    expect([...link!.targetTitleRaw].length).toBe(100);
    expect(link!.targetTitleRaw).toBe(target.title);
    expect(link!.targetNoteId).toBe(target.id);
  });
});

describe('resolving a title', () => {
  it('picks the live note changed last, archived ones included, exact case only', async () => {
    const t = fresh('Plan');
    const older = await noteAt(t, 1000);
    const newer = await noteAt(t, 2000);
    const trashedNewest = await noteAt(t, 3000);
    await softDeleteNote(db, DEVICE, trashedNewest);
    await db.execute('UPDATE entities SET updated_at = 3000 WHERE id = ?', [trashedNewest]);
    expect(await resolve(t)).toBe(newer);
    expect(await resolve(t.toUpperCase())).toBeNull();

    await setNoteArchived(db, DEVICE, older, true);
    await db.execute('UPDATE entities SET updated_at = 2500 WHERE id = ?', [older]);
    expect(await resolve(t)).toBe(older);
  });

  it('on equal times takes the larger id', async () => {
    const t = fresh('Tie');
    const small = await noteAt(t, 1000, `${fresh('id')}-a`);
    const large = `${small.slice(0, -2)}-b`;
    await noteAt(t, 1000, large);
    expect(await resolve(t)).toBe(large);
  });

  it('does not resolve a link to a title of another case', async () => {
    const t = fresh('Case');
    await createNote(db, DEVICE, t, 'text');
    const source = await createNote(db, DEVICE, `Src\n[[${t.toUpperCase()}]]`, 'text');
    expect(await targets(source.id)).toEqual({ [t.toUpperCase()]: null });
  });
});

describe('keeping links resolved', () => {
  it('points a new link at the newest note, keeps a pinned choice, and falls back when it is trashed', async () => {
    const t = fresh('Plan');
    const older = await noteAt(t, 1000);
    const newer = await noteAt(t, 2000);
    const source = await createNote(db, DEVICE, `Src\n[[${t}]]`, 'text');
    expect(await targets(source.id)).toEqual({ [t]: newer });

    const pinned = await runInTransaction(db, (tx) => pinLinkTarget(tx, source.id, t, older));
    expect(pinned.changes).toEqual({ linksChanged: true });
    const again = await runInTransaction(db, (tx) => pinLinkTarget(tx, source.id, t, older));
    expect(again.changes).toEqual({});

    expect(await save(source.id, `Src\n[[${t}]] still`)).toEqual({ modified: [source.id] });
    expect(await targets(source.id)).toEqual({ [t]: older });

    await softDeleteNote(db, DEVICE, older);
    expect(await save(source.id, `Src\n[[${t}]] still`)).toEqual({ modified: [source.id], linksChanged: true });
    expect(await targets(source.id)).toEqual({ [t]: newer });

    await softDeleteNote(db, DEVICE, newer);
    await save(source.id, `Src\n[[${t}]]`);
    expect(await targets(source.id)).toEqual({ [t]: null });
  });

  it('keeps links on a renamed target, and a note taking a title adopts its unresolved links', async () => {
    const t = fresh('Topic');
    const target = await createNote(db, DEVICE, t, 'text');
    const source = await createNote(db, DEVICE, `Src\n[[${t}]] [[${t} later]]`, 'text');
    expect(await targets(source.id)).toEqual({ [t]: target.id, [`${t} later`]: null });

    expect(await save(target.id, `${t} renamed`)).toEqual({ modified: [target.id] });
    await save(source.id, `Src\n[[${t}]] [[${t} later]]`);
    expect(await targets(source.id)).toEqual({ [t]: target.id, [`${t} later`]: null });

    expect(await save(target.id, `${t} later\nbody`)).toEqual({ modified: [target.id], linksChanged: true });
    expect(await targets(source.id)).toEqual({ [t]: target.id, [`${t} later`]: target.id });
  });

  it('a new note adopts the unresolved links of its title, and reports it', async () => {
    const t = fresh('Future');
    const first = await createNote(db, DEVICE, `One\n[[${t}]]`, 'text');
    const second = await createNote(db, DEVICE, `Two\n[[${t}]]`, 'text');
    const changes: CommittedChanges[] = [];
    const stop = onCommittedChanges(db, (c) => changes.push(c));
    const created = await createNote(db, DEVICE, `  [[${t}]]  `, 'text');
    stop();
    // The note with the links it adopts, then its own link rows.
    expect(changes).toEqual([{ membership: [created.id], linksChanged: true }, { linksChanged: true }]);
    expect(await targets(first.id)).toEqual({ [t]: created.id });
    expect(await targets(second.id)).toEqual({ [t]: created.id });
    // Its text is kept as typed: the link of its first line points at the note itself.
    expect(created.content).toBe(`  [[${t}]]  `);
    expect(await targets(created.id)).toEqual({ [t]: created.id });
  });

  it('leaves the rows of unchanged links as they are, inserts the new and deletes the gone', async () => {
    const t = fresh('Diff');
    const target = await createNote(db, DEVICE, `${t} kept`, 'text');
    const source = await createNote(db, DEVICE, `Src\n[[${t} kept]] [[${t} gone]]`, 'text');
    await db.execute('UPDATE note_links SET created_at = 1 WHERE source_note_id = ?', [source.id]);
    const rowsOf = async () =>
      db.select(
        'SELECT rowid, target_title_raw AS title, target_note_id AS target, created_at FROM note_links WHERE source_note_id = ? ORDER BY title',
        [source.id],
      );
    const keptRow = (await rowsOf()).find((row) => row['title'] === `${t} kept`);

    expect(await save(source.id, `Src\n[[${t} kept]] more text`)).toEqual({ modified: [source.id], linksChanged: true });
    expect(await save(source.id, `Src\n[[${t} new]] [[${t} kept]]`)).toEqual({ modified: [source.id], linksChanged: true });
    const rows = await rowsOf();
    expect(rows[0]).toEqual(keptRow);
    expect(rows[0]).toMatchObject({ title: `${t} kept`, target: target.id, created_at: 1 });
    expect(rows[1]).toMatchObject({ title: `${t} new`, target: null });
    expect(rows).toHaveLength(2);
    expect(await save(source.id, `Src\n[[${t} new]] [[${t} kept]] again`)).toEqual({ modified: [source.id] });
    expect(await rowsOf()).toEqual(rows);
  });

  it('makes as many statements to save a note with 40 links as with two, and writes no link row when they stay', async () => {
    const t = fresh('Many');
    const titles = Array.from({ length: 40 }, (_, i) => `${t} ${i}`);
    for (const title of titles.slice(0, 20)) await createNote(db, DEVICE, title, 'text');
    // Both hold resolved and unresolved links.
    const one = await createNote(db, DEVICE, `One\n[[${titles[0]}]] [[${titles[39]}]]`, 'text');
    const many = await createNote(db, DEVICE, `Many\n${titles.map((title) => `[[${title}]]`).join(' ')}`, 'text');
    const saveCounted = async (id: string, content: string) => {
      const recorder = recordStatements(db);
      await updateNoteContent(recorder.adapter, DEVICE, id, content);
      return recorder.statements;
    };
    const linkRows = () =>
      db.select('SELECT rowid, target_note_id, target_title_raw, created_at FROM note_links WHERE source_note_id = ?', [many.id]);
    const rowsBefore = await linkRows();
    const oneSave = await saveCounted(one.id, `One\n[[${titles[0]}]] [[${titles[39]}]] edited`);
    const manySave = await saveCounted(many.id, `Many\n${titles.map((title) => `[[${title}]]`).join(' ')} edited`);
    expect(manySave.length).toBe(oneSave.length);
    expect(await linkRows()).toEqual(rowsBefore);
  });

  it('writes a title held by more than one row of the source back as one row', async () => {
    const t = fresh('Twice');
    const target = await createNote(db, DEVICE, t, 'text');
    const source = await createNote(db, DEVICE, `Src\n[[${t}]]`, 'text');
    await db.execute('INSERT INTO note_links (source_note_id, target_note_id, target_title_raw, created_at) VALUES (?, NULL, ?, 1)', [
      source.id,
      t,
    ]);
    await save(source.id, `Src\n[[${t}]] edited`);
    const rows = await db.select('SELECT target_note_id AS target FROM note_links WHERE source_note_id = ?', [source.id]);
    expect(rows).toEqual([{ target: target.id }]);
  });

  it.each([
    ['removing the last link', (t: string) => `Src\n[[${t}]]`, 'Src\nno links', true],
    ['a body that never had links', () => 'Src\nplain', 'Src\nstill plain', false],
    ['adding a link', () => 'Src\nplain', 'Src\n[[Anything]]', true],
    ['a title of another case', (t: string) => `Src\n[[${t}]]`, (t: string) => `Src\n[[${t.toUpperCase()}]]`, true],
  ] as [string, (t: string) => string, string | ((t: string) => string), boolean][])(
    'links change: %s',
    async (_name, first, then, reported) => {
      const t = fresh('Gone');
      const source = await createNote(db, DEVICE, first(t), 'text');
      const next = typeof then === 'string' ? then : then(t);
      const changes = await save(source.id, next);
      expect(changes).toEqual(reported ? { modified: [source.id], linksChanged: true } : { modified: [source.id] });
    },
  );

  it('syncNoteLinks inside a caller transaction reports only when the links differ', async () => {
    const source = await createNote(db, DEVICE, 'Src', 'text');
    const first = await runInTransaction(db, (tx) => syncNoteLinks(tx, source.id, ['A']));
    const second = await runInTransaction(db, (tx) => syncNoteLinks(tx, source.id, ['A']));
    expect(first.changes).toEqual({ linksChanged: true });
    expect(second.changes).toEqual({});
  });
});

describe('reads and unlinking', () => {
  it('answers backlinks, live link targets and outgoing links', async () => {
    const t = fresh('Hub');
    const hub = await createNote(db, DEVICE, t, 'text');
    const trashedTarget = await createNote(db, DEVICE, `${t} old`, 'text');
    const source = await createNote(db, DEVICE, `Src\n[[${t}]] [[b ${t}]] [[${t} old]] [[A ${t}]]`, 'text');
    const trashedSource = await createNote(db, DEVICE, `Other\n[[${t}]]`, 'text');
    await softDeleteNote(db, DEVICE, trashedSource.id);
    await softDeleteNote(db, DEVICE, trashedTarget.id);

    const backlinks = await listBacklinks(db, hub.id);
    expect(backlinks).toEqual(
      expect.arrayContaining([
        { sourceNoteId: source.id, targetTitleRaw: t },
        { sourceNoteId: trashedSource.id, targetTitleRaw: t },
      ]),
    );
    expect(backlinks).toHaveLength(2);
    expect(await listLinkTargets(db, source.id)).toEqual([{ targetTitleRaw: t, targetNoteId: hub.id }]);
    const outgoing = await listOutgoingLinks(db, source.id);
    expect(outgoing.map((l) => [l.targetTitleRaw, l.targetNoteId])).toEqual([
      [`A ${t}`, null],
      [`b ${t}`, null],
      [t, hub.id],
      [`${t} old`, trashedTarget.id],
    ]);
    expect(outgoing.every((l) => l.sourceNoteId === source.id && l.createdAt > 0)).toBe(true);
  });

  it('unlinks the targets of 1,234 notes in statements of at most 500 ids', async () => {
    const ids = await insertManyNotes(db, 1234);
    const source = await createNote(db, DEVICE, 'Src', 'text');
    await db.execute(
      "INSERT INTO note_links (source_note_id, target_note_id, target_title_raw, created_at) SELECT ?, id, 'Bulk ' || id, 1 FROM entities WHERE id LIKE ?",
      [source.id, `${ids[0]!.slice(0, -6)}%`],
    );
    const counting = countingBinds(db);
    const { changes } = await runInTransaction(counting.adapter, (tx) => unlinkTargets(tx, [...ids, fresh('missing')]));
    expect(changes).toEqual({ linksChanged: true });
    expect(counting.largest()).toBeLessThanOrEqual(500);
    const rows = await db.select('SELECT COUNT(*) AS n FROM note_links WHERE source_note_id = ? AND target_note_id IS NULL', [source.id]);
    expect(rows[0]?.['n']).toBe(1234);
    const nothing = await runInTransaction(db, (tx) => unlinkTargets(tx, ids));
    expect(nothing.changes).toEqual({});
  }, 60_000);
});

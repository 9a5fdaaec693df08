import { beforeAll, describe, expect, it } from 'vitest';
import { onNotesChanged } from '../../domain/db/changeEvents';
import { onCommittedChanges, runInTransaction, type CommittedChanges } from '../../domain/db/transaction';
import { startSqlHost, type HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { ENTITY_TAGS, ensureLink, removeLink } from './linkTables';
import {
  createNote,
  discardEmptyNote,
  emptyUnchangedNoteIds,
  getNote,
  getNotesByIds,
  listNotePreviews,
  readNoteCards,
  noteIdsWithLiveTags,
  reorderPinnedNote,
  restoreNote,
  restoreNotes,
  setNoteArchived,
  setNotePinned,
  setNotesArchived,
  setNotesColor,
  setNotesPinned,
  softDeleteNote,
  softDeleteNotes,
  updateNoteContent,
} from './notesRepository';
import { readListedNotes, readListedPage, readNotesPage, type NotesPage, type NotesPageCursor } from './notesPages';
import type { Place } from '../../domain/db/listPredicates';
import { bodyOf } from '../../domain/notes-place';
import { isEmptyAndUnchanged, untouchedEmptyNote } from './untouchedEmptyNote';
import {
  age,
  countingBinds,
  DEVICE,
  entityRow,
  fresh,
  insertManyNotes,
  insertTag,
  insertTask,
  listen,
  localSeqCounter,
  recordStatements,
} from './testKit';

const host = setUpSqlHost();
let db: HostAdapter;

beforeAll(() => {
  db = host.adapter();
});

async function ftsRow(id: string) {
  const rows = await db.select(
    'SELECT f.entity_id, f.title, f.body FROM entities_note_fts f JOIN entities e ON e.rowid = f.rowid WHERE e.id = ?',
    [id],
  );
  return rows[0];
}

async function isUntouched(id: string, prefix = ''): Promise<boolean> {
  const alias = prefix === '' ? '' : ` ${prefix.slice(0, -1)}`;
  const rows = await db.select(`SELECT 1 FROM entities${alias} WHERE ${prefix}id = ? AND ${untouchedEmptyNote(prefix)}`, [id]);
  return rows.length > 0;
}

const long = 'x'.repeat(150);
const emoji = '😀'.repeat(120);
// A pasted paragraph: one long first line with brackets, a link and tabs, then more lines.
const pasted = `\t[Draft]  Plan for [[May]]\t${'and a long sentence with [notes] '.repeat(50)}\n\tsecond  line [x]\n`;

// content → title; the body is stored exactly as given
const titleCases: [string, string, string | null][] = [
  ['bracketed link words and blanks', '  [[Plans]]   for   May \nrest', 'Plans for May'],
  ['blank first line', '   \n  Second  line\nthird', 'Second line'],
  ['only blank lines', ' \n\t\n  ', null],
  ['empty text', '', null],
  ['a single line feed', '\n', null],
  ['a first line over 100 code points', `${long}\nrest`, 'x'.repeat(100)],
  ['emoji count as one code point', emoji, '😀'.repeat(100)],
  ['carriage return before the line feed', 'Title \r\nbody', 'Title'],
  ['tabs and brackets inside the first line', '\t[a]\t[b]]]\nx', 'a b'],
  ['a pasted paragraph of 1,600 characters', pasted, `Draft Plan for May ${'and a long sentence with notes '.repeat(3)}`.slice(0, 100)],
];

describe('createNote', () => {
  it.each(titleCases)('keeps the text as given and derives the title: %s', async (_name, content, title) => {
    const note = await createNote(db, DEVICE, content, 'text');
    expect(note.content).toBe(content);
    expect(note.title).toBe(title);
    const stored = await getNote(db, note.id);
    expect(stored).toEqual(note);
    expect(await ftsRow(note.id)).toEqual({ entity_id: note.id, title, body: content });
  });

  it('gives the new note the stamps, the colour and a position above every live note', async () => {
    const before = await localSeqCounter(db);
    const first = await createNote(db, DEVICE, 'First', 'text');
    const trashed = await createNote(db, DEVICE, 'Trashed', 'text', 'teal');
    await db.execute('UPDATE entities SET position = position + 1000000 WHERE id = ?', [trashed.id]);
    await softDeleteNote(db, DEVICE, trashed.id);
    const live = await db.select("SELECT MAX(position) AS p FROM entities WHERE kind = 'note' AND is_deleted = 0");
    const note = await createNote(db, DEVICE, 'Second', 'text', 'moss');

    expect(first.localSeq).toBe(before + 1);
    expect(note.position).toBe(Number(live[0]?.['p']) + 1000);
    expect(note).toMatchObject({
      color: 'moss',
      contentType: 'text',
      isPinned: false,
      isArchived: false,
      isDeleted: false,
      deletedAt: null,
      isConflictCopy: false,
      conflictOfNoteId: null,
      deviceId: DEVICE,
    });
    expect(note.createdAt).toBe(note.updatedAt);
    expect(first.color).toBe('default');
  });

  it.each([
    [
      'content that is not text',
      () => createNote(db, DEVICE, 42 as unknown as string, 'text'),
      'feature/notes-crud: content is required and must be a string',
    ],
    [
      'a content type other than text',
      () => createNote(db, DEVICE, 'x', 'html'),
      `feature/notes-crud: invalid content_type "html" — must be 'text'`,
    ],
    ['an unknown colour', () => createNote(db, DEVICE, 'x', 'text', 'purple' as never), 'feature/notes-crud: unknown colour key "purple"'],
  ])('refuses %s before writing anything', async (_name, call, message) => {
    const count = async () => (await db.select('SELECT COUNT(*) AS n FROM entities'))[0]?.['n'];
    const before = await count();
    await expect(call()).rejects.toThrow(message);
    expect(await count()).toBe(before);
  });
});

describe('a note in an empty database', () => {
  it('takes the position 1000', async () => {
    const empty = await startSqlHost();
    try {
      const note = await createNote(empty.adapter(), DEVICE, 'Alone', 'text');
      expect(note.position).toBe(1000);
    } finally {
      await empty.stop();
    }
  });
});

describe('updateNoteContent', () => {
  it.each(titleCases)('keeps the text as given and derives the title: %s', async (_name, content, title) => {
    const note = await createNote(db, DEVICE, 'Before', 'text');
    await updateNoteContent(db, DEVICE, note.id, content);
    const stored = await getNote(db, note.id);
    expect(stored?.content).toBe(content);
    expect(stored?.title).toBe(title);
    expect(await ftsRow(note.id)).toEqual({ entity_id: note.id, title, body: content });
  });

  it('stamps the save also when nothing changed, and reports it as modified', async () => {
    const note = await createNote(db, DEVICE, 'Same\nbody', 'text');
    await age(db, note.id);
    const seen: CommittedChanges[] = [];
    const stop = onCommittedChanges(db, (changes) => seen.push(changes));
    await updateNoteContent(db, 'device-b', note.id, 'Same\nbody');
    stop();
    const row = await entityRow(db, note.id);
    expect(row?.['updated_at']).not.toBe(row?.['created_at']);
    expect(row?.['device_id']).toBe('device-b');
    expect(row?.['local_seq']).toBeGreaterThan(note.localSeq);
    expect(seen).toEqual([{ modified: [note.id] }]);
  });

  it('leaves a missing or trashed note alone and sends nothing', async () => {
    const trashed = await createNote(db, DEVICE, 'Gone', 'text');
    await softDeleteNote(db, DEVICE, trashed.id);
    const other = listen(host.adapter('note-other'), 'notes-changed');
    const before = await entityRow(db, trashed.id);
    await updateNoteContent(db, DEVICE, trashed.id, 'Changed');
    await updateNoteContent(db, DEVICE, fresh('missing'), 'Changed');
    other.stop();
    expect(await entityRow(db, trashed.id)).toEqual(before);
    expect(other.payloads).toEqual([]);
  });

  it.each([
    ['an emoji cut at the end', 'Cut\nsmile \ud83d', 'smile \ufffd'],
    ['a lone second half', 'Cut\n\ude00 first', '\ufffd first'],
    ['two cut halves around a whole emoji', 'Cut\n\ud83d\ud83d\ude00\ude00', '\ufffd\ud83d\ude00\ufffd'],
  ])('stores text with %s, the lone halves as U+FFFD, and frees the database for others', async (_, content, body) => {
    const note = await createNote(db, DEVICE, 'Before', 'text');
    await updateNoteContent(db, DEVICE, note.id, content);
    expect((await getNote(db, note.id))?.content).toBe(`Cut\n${body}`);
    // Another window writes at once: the save held nothing back.
    const other = await createNote(host.adapter('note-other'), DEVICE, 'After', 'text');
    expect((await getNote(db, other.id))?.content).toBe('After');
  });

  it('refuses content that is not text', async () => {
    const note = await createNote(db, DEVICE, 'Kept', 'text');
    await expect(updateNoteContent(db, DEVICE, note.id, null as unknown as string)).rejects.toThrow(
      'feature/notes-crud: content is required and must be a string',
    );
    expect((await getNote(db, note.id))?.content).toBe('Kept');
  });
});

describe('change reports', () => {
  it.each([
    [
      'create',
      async () => {
        const n = await createNote(db, DEVICE, fresh('Created'), 'text');
        return { expected: { membership: [n.id] } };
      },
    ],
    [
      'save',
      async () => {
        const n = await createNote(db, DEVICE, 'A', 'text');
        return { run: () => updateNoteContent(db, DEVICE, n.id, 'B'), expected: { modified: [n.id] } };
      },
    ],
    [
      'pin',
      async () => {
        const n = await createNote(db, DEVICE, 'A', 'text');
        return { run: () => setNotePinned(db, DEVICE, n.id, true), expected: { membership: [n.id] } };
      },
    ],
    [
      'archive',
      async () => {
        const n = await createNote(db, DEVICE, 'A', 'text');
        return { run: () => setNoteArchived(db, DEVICE, n.id, true), expected: { membership: [n.id] } };
      },
    ],
    [
      'trash',
      async () => {
        const n = await createNote(db, DEVICE, 'A', 'text');
        return { run: () => softDeleteNote(db, DEVICE, n.id), expected: { membership: [n.id] } };
      },
    ],
    [
      'restore',
      async () => {
        const n = await createNote(db, DEVICE, 'A', 'text');
        await softDeleteNote(db, DEVICE, n.id);
        return { run: () => restoreNote(db, DEVICE, n.id), expected: { membership: [n.id] } };
      },
    ],
    [
      'colour',
      async () => {
        const n = await createNote(db, DEVICE, 'A', 'text');
        return { run: () => setNotesColor(db, DEVICE, [n.id], 'sky'), expected: { modified: [n.id] } };
      },
    ],
    [
      'discard',
      async () => {
        const n = await createNote(db, DEVICE, '', 'text');
        return { run: () => discardEmptyNote(db, n.id), expected: { membership: [n.id], purged: [n.id] } };
      },
    ],
  ] as [string, () => Promise<{ run?: () => Promise<unknown>; expected: object }>][])(
    '%s: own listeners get the change set, the other window gets "notes-changed"',
    async (_name, prepare) => {
      const otherWindow = host.adapter('note-elsewhere');
      const received = listen(otherWindow, 'notes-changed');
      const own: CommittedChanges[] = [];
      const stopOwn = onCommittedChanges(db, (changes) => own.push(changes));
      const ownEvents: unknown[] = [];
      const stopOwnEvents = onNotesChanged(db, (payload) => ownEvents.push(payload));
      let expected: object;
      try {
        const prepared = await prepare();
        expected = prepared.expected;
        if (prepared.run) {
          received.payloads.length = 0;
          own.length = 0;
          await prepared.run();
        }
      } finally {
        received.stop();
        stopOwn();
        stopOwnEvents();
      }
      expect(received.payloads).toEqual([{ sourceWindowLabel: 'main', ...expected }]);
      expect(own).toEqual([expected]);
      expect(ownEvents).toEqual([]);
    },
  );

  it('save adding a link: the text is reported first, its links after, to own listeners and the other window', async () => {
    const n = await createNote(db, DEVICE, 'A', 'text');
    const otherWindow = host.adapter('note-elsewhere');
    const received = listen(otherWindow, 'notes-changed');
    const own: CommittedChanges[] = [];
    const stopOwn = onCommittedChanges(db, (changes) => own.push(changes));
    try {
      await updateNoteContent(db, DEVICE, n.id, 'A\n[[Somewhere]]');
    } finally {
      received.stop();
      stopOwn();
    }
    expect(own).toEqual([{ modified: [n.id] }, { linksChanged: true }]);
    expect(received.payloads).toEqual([
      { sourceWindowLabel: 'main', modified: [n.id] },
      { sourceWindowLabel: 'main', linksChanged: true },
    ]);
  });

  it('reports nothing and sends nothing for flag changes on notes in the wrong state', async () => {
    const live = await createNote(db, DEVICE, 'Live', 'text');
    const trashed = await createNote(db, DEVICE, 'Trashed', 'text');
    await softDeleteNote(db, DEVICE, trashed.id);
    const received = listen(host.adapter('note-elsewhere'), 'notes-changed');
    const results = [
      await softDeleteNote(db, DEVICE, trashed.id),
      await restoreNote(db, DEVICE, live.id),
      await setNotePinned(db, DEVICE, trashed.id, true),
      await setNoteArchived(db, DEVICE, trashed.id, true),
      await setNotesColor(db, DEVICE, [trashed.id], 'plum'),
      await setNotesPinned(db, DEVICE, [], true),
      await softDeleteNotes(db, DEVICE, [fresh('missing')]),
    ];
    received.stop();
    expect(results).toEqual([{}, {}, {}, {}, {}, {}, {}]);
    expect(received.payloads).toEqual([]);
  });
});

describe('pin, archive and trash', () => {
  // starting state → operation → the flags and stamps afterwards
  it.each([
    ['pin a live note', {}, 'pin', { is_pinned: 1, is_archived: 0, archived_at: null }],
    ['pin an archived note: leaves the archive', { archived: true }, 'pin', { is_pinned: 1, is_archived: 0, archived_at: null }],
    ['archive a pinned note: unpins it', { pinned: true }, 'archive', { is_pinned: 0, is_archived: 1, archived_at: 'now' }],
    ['unarchive', { archived: true }, 'unarchive', { is_pinned: 0, is_archived: 0, archived_at: null }],
    ['unpin', { pinned: true }, 'unpin', { is_pinned: 0, is_archived: 0 }],
    ['trash', {}, 'trash', { is_deleted: 1, deleted_at: 'now' }],
    ['restore', { trashed: true }, 'restore', { is_deleted: 0, deleted_at: null }],
  ] as const)('%s', async (_name, start, op, expected) => {
    const note = await createNote(db, DEVICE, 'Flags', 'text');
    if ('pinned' in start) await setNotePinned(db, DEVICE, note.id, true);
    if ('archived' in start) await setNoteArchived(db, DEVICE, note.id, true);
    if ('trashed' in start) await softDeleteNote(db, DEVICE, note.id);
    const before = await entityRow(db, note.id);
    const ops = {
      pin: () => setNotePinned(db, 'device-b', note.id, true),
      unpin: () => setNotePinned(db, 'device-b', note.id, false),
      archive: () => setNoteArchived(db, 'device-b', note.id, true),
      unarchive: () => setNoteArchived(db, 'device-b', note.id, false),
      trash: () => softDeleteNote(db, 'device-b', note.id),
      restore: () => restoreNote(db, 'device-b', note.id),
    };
    const changes = await ops[op]();
    const row = await entityRow(db, note.id);
    expect(changes).toEqual({ membership: [note.id] });
    const wanted = Object.fromEntries(Object.entries(expected).map(([key, value]) => [key, value === 'now' ? row?.['updated_at'] : value]));
    expect(row).toMatchObject({ ...wanted, device_id: 'device-b' });
    expect(Number(row?.['local_seq'])).toBeGreaterThan(Number(before?.['local_seq']));
  });

  it('rewrites a note already in the requested state and reports it', async () => {
    const note = await createNote(db, DEVICE, 'Pinned twice', 'text');
    await setNotePinned(db, DEVICE, note.id, true);
    const before = await entityRow(db, note.id);
    expect(await setNotePinned(db, DEVICE, note.id, true)).toEqual({ membership: [note.id] });
    expect(Number((await entityRow(db, note.id))?.['local_seq'])).toBeGreaterThan(Number(before?.['local_seq']));
  });

  it('keeps the first archiving time when archiving again', async () => {
    const note = await createNote(db, DEVICE, 'Archived twice', 'text');
    await setNoteArchived(db, DEVICE, note.id, true);
    await db.execute('UPDATE entities SET archived_at = 5 WHERE id = ?', [note.id]);
    await setNoteArchived(db, DEVICE, note.id, true);
    expect((await entityRow(db, note.id))?.['archived_at']).toBe(5);
  });
});

describe('several notes at once', () => {
  type Name = 'live' | 'pinned' | 'archived' | 'trashed' | 'task' | 'missing';
  type Flags = { is_pinned: number; is_archived: number; is_deleted: number; color: string };
  const LIVE: Flags = { is_pinned: 0, is_archived: 0, is_deleted: 0, color: 'default' };
  const PINNED: Flags = { ...LIVE, is_pinned: 1 };
  const ARCHIVED: Flags = { ...LIVE, is_archived: 1 };
  const TRASHED: Flags = { ...LIVE, is_deleted: 1 };

  /** A live, a pinned, an archived and a trashed note, a task and an id nobody has. */
  async function mixedSelection(): Promise<Record<Name, string>> {
    const made = async (sql: string) => {
      const note = await createNote(db, DEVICE, fresh('Mixed'), 'text');
      if (sql !== '') await db.execute(`UPDATE entities SET ${sql} WHERE id = ?`, [note.id]);
      return note.id;
    };
    return {
      live: await made(''),
      pinned: await made('is_pinned = 1'),
      archived: await made('is_archived = 1, archived_at = 5'),
      trashed: await made('is_deleted = 1, deleted_at = 5'),
      task: await insertTask(db, null),
      missing: fresh('missing'),
    };
  }

  // operation, the notes it changes, and the flags of the four notes after it (the task keeps its own)
  const cases: [
    string,
    (ids: string[]) => Promise<unknown>,
    Name[],
    Record<'live' | 'pinned' | 'archived' | 'trashed', Flags>,
    'membership' | 'modified',
  ][] = [
    [
      'trash',
      (ids) => softDeleteNotes(db, DEVICE, ids),
      ['live', 'pinned', 'archived'],
      { live: TRASHED, pinned: { ...TRASHED, is_pinned: 1 }, archived: { ...TRASHED, is_archived: 1 }, trashed: TRASHED },
      'membership',
    ],
    [
      'restore',
      (ids) => restoreNotes(db, DEVICE, ids),
      ['trashed'],
      { live: LIVE, pinned: PINNED, archived: ARCHIVED, trashed: LIVE },
      'membership',
    ],
    [
      'pin',
      (ids) => setNotesPinned(db, DEVICE, ids, true),
      ['live', 'pinned', 'archived'],
      { live: PINNED, pinned: PINNED, archived: PINNED, trashed: TRASHED },
      'membership',
    ],
    [
      'unpin',
      (ids) => setNotesPinned(db, DEVICE, ids, false),
      ['live', 'pinned', 'archived'],
      { live: LIVE, pinned: LIVE, archived: ARCHIVED, trashed: TRASHED },
      'membership',
    ],
    [
      'archive',
      (ids) => setNotesArchived(db, DEVICE, ids, true),
      ['live', 'pinned', 'archived'],
      { live: ARCHIVED, pinned: ARCHIVED, archived: ARCHIVED, trashed: TRASHED },
      'membership',
    ],
    [
      'unarchive',
      (ids) => setNotesArchived(db, DEVICE, ids, false),
      ['live', 'pinned', 'archived'],
      { live: LIVE, pinned: PINNED, archived: LIVE, trashed: TRASHED },
      'membership',
    ],
    [
      'colour',
      (ids) => setNotesColor(db, DEVICE, ids, 'teal'),
      ['live', 'pinned', 'archived'],
      {
        live: { ...LIVE, color: 'teal' },
        pinned: { ...PINNED, color: 'teal' },
        archived: { ...ARCHIVED, color: 'teal' },
        trashed: TRASHED,
      },
      'modified',
    ],
  ];

  it.each(cases)(
    '%s over a mixed selection writes the notes it applies to, numbered as one write after another',
    async (_name, run, changes, after, reported) => {
      const ids = await mixedSelection();
      const asked = [ids.missing, ids.trashed, ids.task, ids.archived, ids.live, ids.pinned, ids.live];
      const order = [...new Set(asked)];
      const taskBefore = await entityRow(db, ids.task);
      const seq = await localSeqCounter(db);
      const outcome = await run(asked);

      const changed = order.filter((id) => changes.some((name) => ids[name] === id));
      expect(outcome).toEqual({ [reported]: changed });
      expect(await localSeqCounter(db)).toBe(seq + order.length);
      const rows = await db.select(
        `SELECT id, is_pinned, is_archived, is_deleted, color, local_seq, updated_at, (archived_at IS NOT NULL) AS stamped FROM entities WHERE id IN (?, ?, ?, ?)`,
        [ids.live, ids.pinned, ids.archived, ids.trashed],
      );
      const byId = new Map(rows.map((row) => [row['id'], row] as const));
      for (const name of ['live', 'pinned', 'archived', 'trashed'] as const) {
        const row = byId.get(ids[name])!;
        expect(
          { is_pinned: row['is_pinned'], is_archived: row['is_archived'], is_deleted: row['is_deleted'], color: row['color'] },
          name,
        ).toEqual(after[name]);
        expect(row['stamped'], `${name} archived_at`).toBe(after[name].is_archived);
        if (changes.includes(name)) expect(row['local_seq'], `${name} local_seq`).toBe(seq + 1 + order.indexOf(ids[name]));
        else expect(row['local_seq'], `${name} untouched`).not.toBeGreaterThan(seq);
      }
      expect(new Set(changed.map((id) => byId.get(id)!['updated_at'])).size).toBeLessThanOrEqual(1);
      expect(await entityRow(db, ids.task)).toEqual(taskBefore);
    },
  );

  it.each([
    ['trash', (adapter: HostAdapter, ids: string[]) => softDeleteNotes(adapter, DEVICE, ids)],
    ['pin', (adapter: HostAdapter, ids: string[]) => setNotesPinned(adapter, DEVICE, ids, true)],
    ['colour', (adapter: HostAdapter, ids: string[]) => setNotesColor(adapter, DEVICE, ids, 'sky')],
  ])('%s over 1,234 notes takes the statements it takes over two', async (_name, run) => {
    const statementsFor = async (count: number) => {
      const ids = await insertManyNotes(db, count);
      const recording = recordStatements(db);
      const outcome = await run(recording.adapter as HostAdapter, ids);
      expect(Object.values(outcome)).toEqual([ids]);
      return recording.statements.map((s) => s.sql);
    };
    expect(await statementsFor(1234)).toEqual(await statementsFor(2));
  });

  it('handles 1,234 notes with one time of the write', async () => {
    const ids = await insertManyNotes(db, 1234);
    const tag = await insertTag(db);
    const tagged = [ids[0]!, ids[600]!, ids[1233]!];
    await runInTransaction(db, async (tx) => {
      for (const id of tagged) await ensureLink(tx, DEVICE, ENTITY_TAGS, id, tag);
    });
    const counting = countingBinds(db);
    const missing = fresh('missing');
    const asked = [...ids, ids[0]!, missing, ids[5]!];

    const trashed = await softDeleteNotes(counting.adapter, DEVICE, asked);
    expect(trashed).toEqual({ membership: ids });
    const stamps = await db.select(
      `SELECT COUNT(*) AS n, COUNT(DISTINCT deleted_at) AS times, COUNT(DISTINCT local_seq) AS seqs FROM entities WHERE id LIKE ? AND is_deleted = 1`,
      [`${ids[0]!.slice(0, -6)}%`],
    );
    expect(stamps[0]).toEqual({ n: 1234, times: 1, seqs: 1234 });

    const records = await getNotesByIds(counting.adapter, asked);
    expect(records.map((r) => r.id).sort()).toEqual([...ids].sort());
    expect(records.every((r) => r.isDeleted)).toBe(true);
    expect(await noteIdsWithLiveTags(counting.adapter, asked)).toEqual(new Set(tagged));

    expect(await restoreNotes(counting.adapter, DEVICE, asked)).toEqual({ membership: ids });
    expect(await setNotesPinned(counting.adapter, DEVICE, ids, true)).toEqual({ membership: ids });
    expect(await setNotesArchived(counting.adapter, DEVICE, ids, true)).toEqual({ membership: ids });
    expect(await setNotesColor(counting.adapter, DEVICE, asked, 'coral')).toEqual({ modified: ids });
    const after = await db.select(
      'SELECT COUNT(*) AS n FROM entities WHERE id LIKE ? AND is_archived = 1 AND is_pinned = 0 AND color = ?',
      [`${ids[0]!.slice(0, -6)}%`, 'coral'],
    );
    expect(after[0]?.['n']).toBe(1234);
  }, 120_000);

  it('does nothing at all for an empty list', async () => {
    const before = await localSeqCounter(db);
    for (const run of [
      () => setNotesPinned(db, DEVICE, [], true),
      () => setNotesArchived(db, DEVICE, [], true),
      () => softDeleteNotes(db, DEVICE, []),
      () => restoreNotes(db, DEVICE, []),
      () => setNotesColor(db, DEVICE, [], 'sky'),
    ]) {
      expect(await run()).toEqual({});
    }
    expect(await getNotesByIds(db, [])).toEqual([]);
    expect(await noteIdsWithLiveTags(db, [])).toEqual(new Set());
    expect(await localSeqCounter(db)).toBe(before);
  });

  it('refuses an unknown colour and a list that holds no ids', async () => {
    const note = await createNote(db, DEVICE, 'Colour', 'text');
    await expect(setNotesColor(db, DEVICE, [note.id], 'navy' as never)).rejects.toThrow('feature/notes-crud: unknown colour key "navy"');
    await expect(setNotesPinned(db, DEVICE, [note.id, 7 as unknown as string], true)).rejects.toThrow(
      'feature/notes-crud: note id must be a non-empty string',
    );
    expect((await entityRow(db, note.id))?.['color']).toBe('default');
    expect((await entityRow(db, note.id))?.['is_pinned']).toBe(0);
  });
});

describe('a statement failing inside a write', () => {
  const failing = setUpSqlHost();
  let page: HostAdapter;
  beforeAll(async () => {
    page = failing.adapter();
    // A link titled "Boom" and the deletion of a note whose body is "" fail half-way through.
    await page.execute(
      "CREATE TRIGGER fail_link BEFORE INSERT ON note_links WHEN NEW.target_title_raw = 'Boom' BEGIN SELECT RAISE(ABORT, 'boom'); END",
    );
    await page.execute("CREATE TRIGGER fail_delete BEFORE DELETE ON entities WHEN OLD.body = '' BEGIN SELECT RAISE(ABORT, 'boom'); END");
  });

  async function snapshot() {
    const all = (sql: string) => page.select(sql);
    return {
      entities: await all('SELECT * FROM entities ORDER BY id'),
      fts: await all('SELECT rowid, entity_id, title, body FROM entities_note_fts ORDER BY rowid'),
      links: await all('SELECT * FROM note_links ORDER BY source_note_id, target_title_raw'),
      tags: await all('SELECT * FROM entity_tags ORDER BY entity_id, tag_id'),
      meta: await all('SELECT * FROM meta ORDER BY key'),
    };
  }

  it.each([
    [
      'discarding an empty note',
      async () => {
        const note = await createNote(page, DEVICE, '', 'text');
        const tag = await insertTag(page);
        await runInTransaction(page, async (tx) => {
          await ensureLink(tx, DEVICE, ENTITY_TAGS, note.id, tag);
          await removeLink(tx, DEVICE, ENTITY_TAGS, note.id, tag);
        });
        await insertTask(page, note.id);
        return () => discardEmptyNote(page, note.id);
      },
    ],
  ] as [string, () => Promise<() => Promise<unknown>>][])('%s leaves nothing behind and tells nobody', async (_name, prepare) => {
    await createNote(page, DEVICE, 'Target', 'text');
    const run = await prepare();
    const before = await snapshot();
    const own: CommittedChanges[] = [];
    const stopOwn = onCommittedChanges(page, (changes) => own.push(changes));
    const received = ['notes-changed', 'tasks-changed'].map((name) => listen(failing.adapter('note-elsewhere'), name));
    try {
      await expect(run()).rejects.toThrow('boom');
    } finally {
      stopOwn();
      for (const r of received) r.stop();
    }
    expect(await snapshot()).toEqual(before);
    expect(own).toEqual([]);
    expect(received.flatMap((r) => r.payloads)).toEqual([]);
  });
  // A note's link rows are derived data written after its text: a failing link statement leaves
  // the stored text alone and the link rows as they were, never half-written.
  it.each([
    {
      name: 'creating a note',
      prepare: async () => ({ text: 'Source\n[[Target]] [[Boom]]', run: (text: string) => createNote(page, DEVICE, text, 'text') }),
      fails: false,
    },
    {
      name: 'saving a note',
      prepare: async () => {
        const note = await createNote(page, DEVICE, 'Kept\n[[Target]]', 'text');
        await age(page, note.id);
        return { text: 'Renamed\n[[Boom]]', run: (text: string) => updateNoteContent(page, DEVICE, note.id, text) };
      },
      fails: true,
    },
  ])('$name keeps the text when a link statement fails, and leaves the link rows as they were', async ({ prepare, fails }) => {
    await createNote(page, DEVICE, 'Target', 'text');
    const { text, run } = await prepare();
    const linksBefore = (await snapshot()).links;
    const own: CommittedChanges[] = [];
    const stopOwn = onCommittedChanges(page, (changes) => own.push(changes));
    try {
      if (fails) await expect(run(text)).rejects.toThrow('boom');
      else await run(text);
    } finally {
      stopOwn();
    }
    const after = await snapshot();
    const [stored] = await page.select('SELECT id, rowid FROM entities WHERE body = ?', [text]);
    expect(stored).toBeDefined();
    expect(after.fts).toContainEqual(expect.objectContaining({ rowid: stored?.['rowid'], body: text }));
    expect(after.links).toEqual(linksBefore);
    expect(own).toEqual([fails ? { modified: [stored?.['id']] } : { membership: [stored?.['id']] }]);
  });
});

describe('untouched empty notes', () => {
  it('recognises a new empty note until it is saved or tagged', async () => {
    const saved = await createNote(db, DEVICE, '\n', 'text');
    const tagged = await createNote(db, DEVICE, '', 'text');
    const written = await createNote(db, DEVICE, 'Words', 'text');
    expect(await isUntouched(saved.id)).toBe(true);
    expect(await isUntouched(tagged.id, 'n.')).toBe(true);
    expect(await isUntouched(written.id)).toBe(false);

    await age(db, saved.id);
    await updateNoteContent(db, DEVICE, saved.id, '\n');
    expect(await isUntouched(saved.id)).toBe(false);

    const tag = await insertTag(db);
    await runInTransaction(db, (tx) => ensureLink(tx, DEVICE, ENTITY_TAGS, tagged.id, tag));
    expect(await isUntouched(tagged.id, 'n.')).toBe(false);
    await runInTransaction(db, (tx) => removeLink(tx, DEVICE, ENTITY_TAGS, tagged.id, tag));
    expect(await isUntouched(tagged.id, 'n.')).toBe(true);
  });

  it.each([
    ['empty and unchanged', { content: '', contentIsWhole: true, createdAt: 5, updatedAt: 5 }, true],
    ['a single line feed', { content: '\n', contentIsWhole: true, createdAt: 5, updatedAt: 5 }, true],
    ['two line feeds', { content: '\n\n', contentIsWhole: true, createdAt: 5, updatedAt: 5 }, false],
    ['a blank', { content: ' ', contentIsWhole: true, createdAt: 5, updatedAt: 5 }, false],
    ['changed since creation', { content: '', contentIsWhole: true, createdAt: 5, updatedAt: 6 }, false],
    ['a list record that carries no text', { content: '', contentIsWhole: false, createdAt: 5, updatedAt: 5 }, false],
  ])('in memory: %s', (_name, note, expected) => {
    expect(isEmptyAndUnchanged(note)).toBe(expected);
  });

  it('refuses a prefix that is not an alias', () => {
    expect(() => untouchedEmptyNote('n.id OR 1 = 1; --')).toThrow('feature/notes-crud: invalid column prefix');
  });

  it('discards an untouched note with its search row and tag rows, and detaches its tasks', async () => {
    const note = await createNote(db, DEVICE, '', 'text');
    const tag = await insertTag(db);
    await runInTransaction(db, async (tx) => {
      await ensureLink(tx, DEVICE, ENTITY_TAGS, note.id, tag);
      await removeLink(tx, DEVICE, ENTITY_TAGS, note.id, tag);
    });
    const task = await insertTask(db, note.id);
    const tasksEvents = listen(host.adapter('note-elsewhere'), 'tasks-changed');

    expect(await discardEmptyNote(db, note.id)).toBe(true);
    tasksEvents.stop();
    expect(await entityRow(db, note.id)).toBeUndefined();
    expect(await ftsRow(note.id)).toBeUndefined();
    expect(await db.select('SELECT 1 FROM entity_tags WHERE entity_id = ?', [note.id])).toEqual([]);
    expect((await entityRow(db, task))?.['parent_id']).toBeNull();
    expect(tasksEvents.payloads).toEqual([{ sourceWindowLabel: 'main' }]);
  });

  it.each([
    [
      'edited',
      async (id: string) => {
        await age(db, id);
        await updateNoteContent(db, DEVICE, id, '');
      },
    ],
    [
      'tagged',
      async (id: string) => {
        const tag = await insertTag(db);
        await runInTransaction(db, (tx) => ensureLink(tx, DEVICE, ENTITY_TAGS, id, tag));
      },
    ],
    [
      'never empty',
      async (id: string) => {
        await db.execute("UPDATE entities SET body = 'text' WHERE id = ?", [id]);
      },
    ],
  ])('leaves a note alone that was %s', async (_name, touch) => {
    const note = await createNote(db, DEVICE, '', 'text');
    const task = await insertTask(db, note.id);
    await touch(note.id);
    const received = listen(host.adapter('note-elsewhere'), 'notes-changed');
    expect(await discardEmptyNote(db, note.id)).toBe(false);
    received.stop();
    expect(await entityRow(db, note.id)).toBeDefined();
    expect((await entityRow(db, task))?.['parent_id']).toBe(note.id);
    expect(received.payloads).toEqual([]);
  });

  it('answers false for a note that does not exist', async () => {
    expect(await discardEmptyNote(db, fresh('missing'))).toBe(false);
  });
});

describe('reads and manual order', () => {
  const lists = setUpSqlHost();
  let page: HostAdapter;
  beforeAll(() => {
    page = lists.adapter();
  });

  it('lists live, archived and trashed notes in their orders, page by page, without conflict copies', async () => {
    const at = (t: number) => `UPDATE entities SET created_at = ${t}, updated_at = ${t} WHERE id = ?`;
    const old = await createNote(page, DEVICE, 'Old', 'text');
    const young = await createNote(page, DEVICE, 'Young', 'text');
    const pinnedLow = await createNote(page, DEVICE, 'Pinned low', 'text');
    const pinnedHigh = await createNote(page, DEVICE, 'Pinned high', 'text');
    const archivedOld = await createNote(page, DEVICE, 'Archived old', 'text');
    const archivedNew = await createNote(page, DEVICE, 'Archived new', 'text');
    const trashedFirst = await createNote(page, DEVICE, 'Trashed first', 'text');
    const trashedLast = await createNote(page, DEVICE, 'Trashed last', 'text');
    await page.execute(at(100), [old.id]);
    await page.execute(at(200), [young.id]);
    await page.execute(at(300), [archivedOld.id]);
    await page.execute(at(50), [archivedNew.id]);
    await setNotesPinned(page, DEVICE, [pinnedLow.id, pinnedHigh.id], true);
    await page.execute('UPDATE entities SET position = 10 WHERE id = ?', [pinnedLow.id]);
    await page.execute('UPDATE entities SET position = 20 WHERE id = ?', [pinnedHigh.id]);
    await setNotesArchived(page, DEVICE, [archivedOld.id, archivedNew.id], true);
    await page.execute('UPDATE entities SET created_at = 400 WHERE id = ?', [archivedNew.id]);
    await softDeleteNote(page, DEVICE, trashedFirst.id);
    await softDeleteNote(page, DEVICE, trashedLast.id);
    await page.execute('UPDATE entities SET deleted_at = 1 WHERE id = ?', [trashedFirst.id]);
    await page.execute(
      "INSERT INTO entities (id, kind, title, body, is_conflict_copy, conflict_of_id, created_at, updated_at, device_id, local_seq) VALUES ('copy', 'note', 'Copy', 'Copy', 1, ?, 1, 1, 'x', 0)",
      [old.id],
    );

    const ids = (records: readonly { id: string }[] | null) => (records ?? []).map((r) => r.id);
    const expected = {
      live: [pinnedHigh.id, pinnedLow.id, young.id, old.id],
      archive: [archivedNew.id, archivedOld.id],
      trash: [trashedLast.id, trashedFirst.id],
    } as const;
    for (const [place, list] of Object.entries(expected)) expect(ids(await readListedNotes(page, place as Place)), place).toEqual(list);

    // With keys shared (two pinned positions, two creation times, two deletion times), pages of
    // every size still follow one another without a gap or a repeat, and a first page is the head.
    await page.execute('UPDATE entities SET position = 20 WHERE id = ?', [pinnedLow.id]);
    await page.execute('UPDATE entities SET created_at = 200 WHERE id = ?', [old.id]);
    await page.execute('UPDATE entities SET created_at = 400 WHERE id = ?', [archivedOld.id]);
    await page.execute('UPDATE entities SET deleted_at = (SELECT deleted_at FROM entities WHERE id = ?) WHERE id = ?', [
      trashedLast.id,
      trashedFirst.id,
    ]);
    for (const place of ['live', 'archive', 'trash'] as const) {
      const whole = ids(await readListedNotes(page, place));
      expect(new Set(whole), place).toEqual(new Set(expected[place]));
      for (let size = 1; size <= whole.length + 1; size += 1) {
        const pages: string[][] = [];
        let after: NotesPageCursor | null = null;
        do {
          const next: NotesPage = await readNotesPage(page, place, after, size);
          pages.push(ids(next.records));
          after = next.next;
        } while (after !== null);
        expect(pages[0], `${place}, first page of ${size}`).toEqual(whole.slice(0, size));
        expect(pages.flat(), `${place}, pages of ${size}`).toEqual(whole);
        expect(ids(await readListedNotes(page, place, () => true, size)), `${place}, pages of ${size}`).toEqual(whole);
      }
    }
    const [copy] = await getNotesByIds(page, ['copy']);
    expect(copy).toMatchObject({ isConflictCopy: true, conflictOfNoteId: old.id });
  });

  it('stops a whole read when it is no longer wanted, and refuses a bad page', async () => {
    for (let i = 0; i < 3; i += 1) await createNote(page, DEVICE, `Paged ${i}`, 'text');
    let asked = 0;
    expect(
      await readListedNotes(
        page,
        'live',
        () => {
          asked += 1;
          return false;
        },
        1,
      ),
    ).toBeNull();
    expect(asked).toBe(1);
    await expect(readNotesPage(page, 'live', null, 0)).rejects.toThrow(/limit must be a positive whole number/);
    await expect(readNotesPage(page, 'archive', { part: 1, key: 0, row: 0 }, 10)).rejects.toThrow(/not a page cursor/);
    await expect(readNotesPage(page, 'live', { part: 0, key: 1.5, row: 0 }, 10)).rejects.toThrow(/not a page cursor/);
  });

  it('reads every page of every place through an index', async () => {
    const cursors: Record<Place, NotesPageCursor[]> = {
      live: [
        { part: 0, key: 5, row: 9 },
        { part: 1, key: 5, row: 9 },
      ],
      archive: [{ part: 0, key: 5, row: 9 }],
      trash: [{ part: 0, key: 5, row: 9 }],
    };
    const recorded = recordStatements(page);
    for (const [place, list] of Object.entries(cursors) as [Place, NotesPageCursor[]][])
      for (const after of [null, ...list]) {
        await readNotesPage(recorded.adapter, place, after, 10);
        await readListedPage(recorded.adapter, place, after, 10);
      }
    expect(recorded.statements).toHaveLength(14);
    for (const { sql, params } of recorded.statements) {
      const plan = await page.select(`EXPLAIN QUERY PLAN ${sql}`, params);
      const details = plan.map((step) => String(step['detail']));
      expect(
        details.filter((detail) => /^SCAN (?!\(subquery)/.test(detail)),
        sql,
      ).toEqual([]);
      // Every part walks its index in order, the pinned notes theirs: nothing is sorted, however
      // many notes are pinned.
      expect(
        details.filter((detail) => /TEMP B-TREE/.test(detail)),
        sql,
      ).toEqual([]);
      if (sql.includes('is_pinned = 1')) expect(details.join('\n'), sql).toContain('USING INDEX idx_entities_pinned_position');
    }
  });

  it('reads the previews and records of some notes by their ids, never walking the notes', async () => {
    const ids: string[] = [];
    for (let i = 0; i < 3; i += 1) ids.push((await createNote(page, DEVICE, `By id ${i}`, 'text')).id);
    const recorded = recordStatements(page);
    await listNotePreviews(recorded.adapter, ids);
    await getNotesByIds(recorded.adapter, ids);
    await readNoteCards(recorded.adapter, ids);
    expect(recorded.statements).toHaveLength(3);
    for (const { sql, params } of recorded.statements) {
      const plan = (await page.select(`EXPLAIN QUERY PLAN ${sql}`, params)).map((step) => String(step['detail']));
      expect(
        plan.filter((detail) => /^(SCAN|SEARCH) (e|entities)\b/.test(detail)),
        sql,
      ).toEqual([expect.stringMatching(/^SEARCH (e|entities) USING INDEX sqlite_autoindex_entities_1 \(id=\?\)$/)]);
    }
    // Reads elsewhere name a kind and a few ids: no index may lead the planner (which has no table
    // statistics) to walk every entity of the kind instead of finding the ids.
    for (const kind of ['note', 'task', 'drawing']) {
      const plan = await page.select("EXPLAIN QUERY PLAN SELECT id FROM entities WHERE kind = ? AND id IN ('a', 'b', 'c')", [kind]);
      expect(
        plan.map((step) => String(step['detail'])),
        kind,
      ).toEqual(['SEARCH entities USING INDEX sqlite_autoindex_entities_1 (id=?)']);
    }
  });

  it('finds the empty notes that never changed through their own index, never reading every note', async () => {
    const empty = await createNote(page, DEVICE, '\n', 'text');
    const written = await createNote(page, DEVICE, 'Written', 'text');
    const recorded = recordStatements(page);
    const live = await emptyUnchangedNoteIds(recorded.adapter, 'live');
    expect(live).toContain(empty.id);
    expect(live).not.toContain(written.id);
    expect(await emptyUnchangedNoteIds(recorded.adapter, 'archive')).not.toContain(empty.id);
    expect(await emptyUnchangedNoteIds(recorded.adapter, 'trash')).not.toContain(empty.id);
    const reads = recorded.statements.filter(({ sql }) => sql.startsWith('SELECT id FROM entities'));
    expect(reads).toHaveLength(3);
    for (const { sql, params } of reads.slice(0, 2)) {
      const plan = (await page.select(`EXPLAIN QUERY PLAN ${sql}`, params)).map((step) => String(step['detail']));
      expect(plan, sql).toEqual([
        expect.stringMatching(/^SEARCH entities USING INDEX idx_entities_empty_unchanged \(kind=\? AND is_archived=\?\)$/),
      ]);
    }
  });

  it('lists carry no text and say so, previews the first 600 characters of the body, getNote the whole body', async () => {
    const body = `Long\n${'é'.repeat(1000)}`;
    const note = await createNote(page, DEVICE, body, 'text');
    const listed = (await readNotesPage(page, 'live', null, 100_000)).records.find((r) => r.id === note.id);
    expect(listed).toMatchObject({ content: '', contentIsWhole: false });
    const entry = (await readListedNotes(page, 'live'))?.find((r) => r.id === note.id);
    expect(entry).toBeDefined();
    expect(Object.keys(entry!)).not.toContain('title');
    expect(Object.keys(entry!)).not.toContain('content');
    expect((await getNotesByIds(page, [note.id]))[0]).toMatchObject({ content: '', contentIsWhole: false });
    expect((await listNotePreviews(page, [note.id])).get(note.id)?.text).toBe(body.slice(0, 600));
    expect(await getNote(page, note.id)).toMatchObject({ content: body, contentIsWhole: true });
    expect(await getNote(page, fresh('missing'))).toBeNull();
  });

  it.each([
    ['an empty body', ''],
    ['a single line feed', '\n'],
  ])('lists carry %s whole', async (_name, body) => {
    const note = await createNote(page, DEVICE, body, 'text');
    const [listed] = await getNotesByIds(page, [note.id]);
    expect(listed).toMatchObject({ content: body, contentIsWhole: true });
  });

  it('the preview of a note whose first line is longer than 600 characters carries the start of its second line', async () => {
    const first = `${'long first line '.repeat(100)}`;
    const body = `${first}\nsecond line\n${'x'.repeat(1000)}`;
    const note = await createNote(page, DEVICE, body, 'text');
    const preview = (await listNotePreviews(page, [note.id])).get(note.id);
    expect(preview?.text).toBe(`${first.slice(0, 600)}${body.slice(first.length, first.length + 300)}`);
    expect(bodyOf(preview?.text ?? '').startsWith('second line\nxxx')).toBe(true);
  });

  it('reads the previews of the asked notes in one statement, with the marks of their rows', async () => {
    const a = await createNote(page, DEVICE, 'A\nalpha', 'text');
    const b = await createNote(page, DEVICE, 'B\nbeta', 'text');
    await createNote(page, DEVICE, 'C\ngamma', 'text');
    const { adapter, statements } = recordStatements(page);
    const previews = await listNotePreviews(adapter, [a.id, b.id, a.id, fresh('missing')]);
    expect(statements).toHaveLength(1);
    expect([...previews.keys()].sort()).toEqual([a.id, b.id].sort());
    const stored = await getNote(page, a.id);
    expect(previews.get(a.id)).toEqual({ text: 'A\nalpha', updatedAt: stored?.updatedAt, localSeq: stored?.localSeq });
    expect(await listNotePreviews(page, [])).toEqual(new Map());
  });

  it('moves a pinned note between pinned neighbours without reporting it', async () => {
    const [a, b, c] = [
      await createNote(page, DEVICE, 'A', 'text'),
      await createNote(page, DEVICE, 'B', 'text'),
      await createNote(page, DEVICE, 'C', 'text'),
    ];
    await setNotesPinned(page, DEVICE, [a!.id, b!.id, c!.id], true);
    await page.execute('UPDATE entities SET position = 3000 WHERE id = ?', [a!.id]);
    await page.execute('UPDATE entities SET position = 2000 WHERE id = ?', [b!.id]);
    await page.execute('UPDATE entities SET position = 1000 WHERE id = ?', [c!.id]);
    const own: CommittedChanges[] = [];
    const stop = onCommittedChanges(page, (changes) => own.push(changes));
    const received = listen(lists.adapter('note-elsewhere'), 'notes-changed');
    await reorderPinnedNote(page, DEVICE, c!.id, null, a!.id);
    await reorderPinnedNote(page, DEVICE, b!.id, c!.id, a!.id);
    stop();
    received.stop();
    const moved = new Set([a!.id, b!.id, c!.id]);
    const pinned = ((await readListedNotes(page, 'live')) ?? []).filter((r) => moved.has(r.id)).map((r) => r.id);
    expect(pinned).toEqual([c!.id, b!.id, a!.id]);
    expect((await entityRow(page, c!.id))?.['position']).toBe(4000);
    expect((await entityRow(page, b!.id))?.['position']).toBe(3500);
    expect(own).toEqual([{}, {}]);
    expect(received.payloads).toEqual([]);
  });
});

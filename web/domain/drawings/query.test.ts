import { beforeAll, describe, expect, it, vi } from 'vitest';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { runInTransaction } from '../db/transaction';
import { setDrawingsArchived, setDrawingsColor, setDrawingsPinned, renameDrawing } from './properties';
import { countDrawingsByPlace, drawingsWhere, listDrawings, searchDrawings, type DrawingQuery } from './query';
import { tombstoneAnnotation } from './repository';
import { softDeleteDrawings } from './trashCascade';
import { DEVICE, addAnnotation, createBlank, createCapture } from './testSupport';

// One database for the whole file, filled once; the tests only read it.
const host = setUpSqlHost();
let db: HostAdapter;

const T0 = Date.UTC(2026, 0, 10, 12);
const HOUR = 3_600_000;

/** Runs `work` with the clock standing at `ms`. */
async function at<T>(ms: number, work: () => Promise<T>): Promise<T> {
  const spy = vi.spyOn(Date, 'now').mockReturnValue(ms);
  try {
    return await work();
  } finally {
    spy.mockRestore();
  }
}

async function drawing(name: string, hour: number, title: string, kind: 'capture' | 'blank' = 'capture'): Promise<string> {
  const id = `dq-${name}`;
  await at(T0 + hour * HOUR, async () => {
    if (kind === 'capture') await createCapture(db, id);
    else await createBlank(db, id);
    await renameDrawing(db, DEVICE, id, title);
  });
  return id;
}

beforeAll(async () => {
  db = host.adapter('main');

  await drawing('sky', 1, 'Sky map of the harbour');
  await drawing('abTitle', 2, 'Ab');
  await drawing('split', 3, 'Untitled one', 'blank');
  await addAnnotation(db, 'dq-split', { text: 'the sky is grey' });
  await addAnnotation(db, 'dq-split', { text: 'a map of things' });
  await drawing('together', 4, 'Untitled two');
  await addAnnotation(db, 'dq-together', { text: 'an old sky map here' });
  await drawing('abNote', 5, 'Plain');
  await addAnnotation(db, 'dq-abNote', { text: 'AB test' });
  await drawing('gone', 6, 'Plain gone');
  const goneAnnotation = await addAnnotation(db, 'dq-gone', { text: 'ab removed' });
  await runInTransaction(db, (tx) => tombstoneAnnotation(tx, DEVICE, goneAnnotation.id));
  await drawing('yo', 7, 'Ёлка зимой');
  await drawing('percent', 8, '100% done_ok');

  await drawing('archived', 9, 'aB archived');
  await drawing('trashedOld', 10, 'ab trashed first');
  await drawing('trashedNew', 11, 'Trashed second');
  await drawing('pinnedOld', 12, 'Pinned old');
  await drawing('pinnedNew', 13, 'Pinned new');
  await drawing('copy', 14, 'ab conflict copy');

  await at(T0 + 20 * HOUR, () => setDrawingsArchived(db, DEVICE, ['dq-archived'], true));
  await at(T0 + 21 * HOUR, () => softDeleteDrawings(db, DEVICE, ['dq-trashedOld']));
  await at(T0 + 22 * HOUR, () => softDeleteDrawings(db, DEVICE, ['dq-trashedNew']));
  await setDrawingsPinned(db, DEVICE, ['dq-pinnedNew', 'dq-pinnedOld'], true);
  await db.execute("UPDATE entities SET is_conflict_copy = 1, conflict_of_id = 'dq-sky' WHERE id = 'dq-copy'");

  await setDrawingsColor(db, DEVICE, ['dq-sky', 'dq-together'], 'teal');
  await setDrawingsColor(db, DEVICE, ['dq-abNote'], 'plum');
  await db.execute(
    "INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq) VALUES ('tag-a', 'alpha', 1, 1, 'x', 1), ('tag-b', 'beta', 1, 1, 'x', 1)",
  );
  const link = (entity: string, tag: string) =>
    db.execute('INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq) VALUES (?, ?, 1, 1, ?, 1)', [
      entity,
      tag,
      'x',
    ]);
  await link('dq-sky', 'tag-a');
  await link('dq-sky', 'tag-b');
  await link('dq-together', 'tag-a');
  await link('dq-abNote', 'tag-b');
});

const ids = (list: readonly { id: string }[]) => list.map((d) => d.id.replace(/^dq-/, ''));

describe('lists of the places', () => {
  it.each([
    ['drawings', false, ['pinnedNew', 'pinnedOld', 'percent', 'yo', 'gone', 'abNote', 'together', 'split', 'abTitle', 'sky']],
    ['drawings', true, ['pinnedNew', 'pinnedOld', 'percent', 'yo', 'gone', 'abNote', 'together', 'split', 'abTitle', 'sky']],
    ['archive', false, ['archived']],
    ['trash', false, ['trashedNew', 'trashedOld']],
  ] as const)('lists %s (pinned section %s) newest first, conflict copies left out', async (view, pinnedSection, expected) => {
    expect(ids(await listDrawings(db, view, { pinnedSection }))).toEqual(expected);
  });

  it('puts pinned drawings first, newest created among them, only with the pinned section', async () => {
    // Make the pinned ones the oldest by creation so that only the section can lift them.
    await db.execute("UPDATE entities SET created_at = created_at - 100 * 3600000 WHERE id IN ('dq-pinnedOld', 'dq-pinnedNew')");
    try {
      const withSection = ids(await listDrawings(db, 'drawings', { pinnedSection: true }));
      expect(withSection.slice(0, 3)).toEqual(['pinnedNew', 'pinnedOld', 'percent']);
      const without = ids(await listDrawings(db, 'drawings'));
      expect(without.slice(-2)).toEqual(['pinnedNew', 'pinnedOld']);
      // A sort keeps the section ahead of it.
      const byTitle = ids(await searchDrawings(db, { view: 'drawings', pinnedSection: true, sortBy: 'title', sortDirection: 'asc' }));
      expect(byTitle.slice(0, 3)).toEqual(['pinnedNew', 'pinnedOld', 'percent']);
    } finally {
      await db.execute("UPDATE entities SET created_at = created_at + 100 * 3600000 WHERE id IN ('dq-pinnedOld', 'dq-pinnedNew')");
    }
  });

  it('orders by a valid sort in either direction and ignores an unknown one', async () => {
    const byTitle = ids(await searchDrawings(db, { view: 'drawings', sortBy: 'title', sortDirection: 'asc' }));
    expect(byTitle).toEqual(['percent', 'abTitle', 'pinnedNew', 'pinnedOld', 'abNote', 'gone', 'sky', 'split', 'together', 'yo']);
    const unknown = ids(await searchDrawings(db, { view: 'trash', sortBy: 'position' }));
    expect(unknown).toEqual(['trashedNew', 'trashedOld']);
    const createdAsc = ids(await searchDrawings(db, { view: 'trash', sortBy: 'created_at', sortDirection: 'asc' }));
    expect(createdAsc).toEqual(['trashedOld', 'trashedNew']);
  });
});

describe('search', () => {
  const drawingsView = (extra: Partial<DrawingQuery>): DrawingQuery => ({
    view: 'drawings',
    sortBy: 'created_at',
    sortDirection: 'asc',
    ...extra,
  });

  it.each<[string, Partial<DrawingQuery>, string[]]>([
    ['two letters in any case, title or live annotation', { queryText: 'ab' }, ['abTitle', 'abNote']],
    ['two words, both in the title or both in one annotation', { queryText: 'sky map' }, ['sky', 'together']],
    ['two words in title order is not required', { queryText: 'map sky' }, ['sky', 'together']],
    ['a short and a long word in one annotation', { queryText: 'AB test' }, ['abNote']],
    ['an exact phrase', { queryText: 'sky map', exactMatch: true }, ['sky', 'together']],
    ['an exact phrase in the wrong order', { queryText: 'map sky', exactMatch: true }, []],
    ['an exact short text', { queryText: 'Ab', exactMatch: true }, ['abTitle', 'abNote']],
    ['titles only', { queryText: 'sky map', titleOnly: true }, ['sky']],
    ['titles only, short word', { queryText: 'ab', titleOnly: true }, ['abTitle']],
    ['е for ё', { queryText: 'елка' }, ['yo']],
    ['LIKE wildcards taken literally', { queryText: '0%' }, ['percent']],
    ['an underscore taken literally', { queryText: 'e_' }, ['percent']],
    ['blank text finds all', { queryText: '   ', colorKeys: ['teal'] }, ['sky', 'together']],
    ['a colour chip', { colorKeys: ['plum', 'teal'] }, ['sky', 'together', 'abNote']],
    ['a single colour takes the first key', { colorKeys: ['plum', 'teal'], colorMatch: 'single' }, ['abNote']],
    ['any of two tags', { tagIds: ['tag-a', 'tag-b'] }, ['sky', 'together', 'abNote']],
    ['all of two tags', { tagIds: ['tag-a', 'tag-b'], tagMatch: 'all' }, ['sky']],
    ['only annotated', { onlyAnnotated: true }, ['split', 'together', 'abNote']],
    ['text and chips together', { queryText: 'sky', tagIds: ['tag-a'], onlyAnnotated: true }, ['together']],
    [
      'a creation date range, both ends included',
      { dateField: 'created_at', dateRangeFrom: T0 + 2 * HOUR, dateRangeTo: T0 + 4 * HOUR },
      ['abTitle', 'split', 'together'],
    ],
    [
      'a date range with one end',
      { dateField: 'created_at', dateRangeFrom: T0 + 2 * HOUR },
      ['sky', 'abTitle', 'split', 'together', 'abNote', 'gone', 'yo', 'percent', 'pinnedOld', 'pinnedNew'],
    ],
  ])('%s', async (_name, extra, expected) => {
    expect(ids(await searchDrawings(db, drawingsView(extra)))).toEqual(expected);
  });

  it('searches the trash and the archive in their own places', async () => {
    expect(ids(await searchDrawings(db, { view: 'trash', queryText: 'ab' }))).toEqual(['trashedOld']);
    expect(ids(await searchDrawings(db, { view: 'archive', queryText: 'ab' }))).toEqual(['archived']);
  });

  it('keeps an FTS query syntax in the text as plain words', async () => {
    expect(ids(await searchDrawings(db, drawingsView({ queryText: '"sky" OR map*' })))).toEqual([]);
    expect(ids(await searchDrawings(db, drawingsView({ queryText: 'NEAR(sky' })))).toEqual([]);
  });
});

describe('opened drawings', () => {
  it('answers the opened ids in their order, in any state, and nothing without ids', async () => {
    const opened = ['dq-trashedNew', 'dq-copy', 'dq-sky', 'dq-missing', 'dq-sky'];
    expect(ids(await searchDrawings(db, { openedIds: opened, pinnedSection: true }))).toEqual(['trashedNew', 'copy', 'sky']);
    expect(ids(await searchDrawings(db, { openedIds: opened, sortBy: 'title', sortDirection: 'asc' }))).toEqual([
      'sky',
      'trashedNew',
      'copy',
    ]);
    expect(ids(await searchDrawings(db, { openedIds: opened, queryText: 'ab' }))).toEqual(['copy']);
    expect(await searchDrawings(db, { openedIds: [] })).toEqual([]);
    expect(drawingsWhere({ openedIds: [] })).toBeNull();
    expect(await countDrawingsByPlace(db, { openedIds: [], queryText: 'ab' })).toEqual({ drawings: 0, archive: 0, trash: 0 });
  });
});

describe('counts and the shared scope', () => {
  it.each<[string, DrawingQuery, { drawings: number; archive: number; trash: number }]>([
    ['everything', { view: 'drawings' }, { drawings: 10, archive: 1, trash: 2 }],
    ['a short word', { view: 'trash', queryText: 'ab' }, { drawings: 2, archive: 1, trash: 1 }],
    ['a colour', { view: 'drawings', colorKeys: ['teal'] }, { drawings: 2, archive: 0, trash: 0 }],
    ['nothing found', { view: 'drawings', queryText: 'zzzqqq' }, { drawings: 0, archive: 0, trash: 0 }],
  ])('counts the three places for %s, whatever the view', async (_name, query, expected) => {
    expect(await countDrawingsByPlace(db, query)).toEqual(expected);
  });

  it('gives a scope other queries can build on, with every value bound', async () => {
    const scope = drawingsWhere({ view: 'drawings', queryText: "sky'; DROP TABLE entities; --", colorKeys: ['teal'] });
    expect(scope).toMatchObject({ from: 'entities drawings', alias: 'drawings' });
    expect(scope?.where).not.toContain('DROP');
    const rows = await db.select(
      `SELECT ${scope?.alias}.color AS value, COUNT(*) AS count FROM ${scope?.from} WHERE ${scope?.where} GROUP BY ${scope?.alias}.color`,
      scope?.params,
    );
    expect(rows).toEqual([]);
    const colours = drawingsWhere({ view: 'drawings' });
    const counted = await db.select(
      `SELECT ${colours?.alias}.color AS value, COUNT(*) AS count FROM ${colours?.from} WHERE ${colours?.where} GROUP BY ${colours?.alias}.color ORDER BY value`,
      colours?.params,
    );
    expect(counted).toEqual([
      { value: 'default', count: 7 },
      { value: 'plum', count: 1 },
      { value: 'teal', count: 2 },
    ]);
  });

  it('refuses a query with neither a view nor opened ids', () => {
    expect(() => drawingsWhere({ queryText: 'x' })).toThrow(/^domain\/drawings: a drawing query needs a view/);
    expect(() => drawingsWhere({ view: 'notes' as 'drawings' })).toThrow(/needs a view/);
  });
});

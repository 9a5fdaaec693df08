// A write over many notes, tasks, drawings or tag links leaves exactly the rows that the same write
// one item at a time leaves: the same flags, the same stamps, and the same local sequence numbers
// counted from the counter before the write. Two identical sets of rows are made; the one is
// written item by item, the other in one call, and both are read back with their ids by place.
import { beforeAll, expect, it } from 'vitest';
import type { PlatformAdapter, Row } from '../platform/adapter/types';
import { restoreDrawings, softDeleteDrawings } from '../domain/drawings/trashCascade';
import { insertEntity, insertEntityTag, insertTag, trashEntity } from '../domain/purge/testRows';
import { addAnnotation, annotationFts } from '../domain/drawings/testSupport';
import { tombstoneAnnotation } from '../domain/drawings/repository';
import { runInTransaction } from '../domain/db/transaction';
import { restoreNotes, setNotesColor, setNotesPinned, softDeleteNotes } from '../feature/notes-crud/notesRepository';
import { setTasksDone } from '../feature/tasks-domain/tasksRepository';
import { tagLinkChanges, writeEntityTagLinks } from '../feature/tags/tagsRepository';
import type { HostAdapter } from './sqlhost';
import { setUpSqlHost } from './setUpSqlHost';

const host = setUpSqlHost();
let db: HostAdapter;

beforeAll(async () => {
  db = host.adapter();
  // Above the local_seq the fixture rows are written with, so that every number written is above it.
  await db.execute("INSERT OR REPLACE INTO meta (key, value) VALUES ('local_seq_counter', '100')");
});

const DEVICE = 'device-bookkeeping';
const BEFORE = 1000;

/** The rows an action is written over, and the tag its tag cases use. */
interface Fixture {
  readonly ids: string[];
  readonly tagId: string;
}

interface Case {
  /** Makes the rows; every stamp it writes is `BEFORE`, or the time of the making. */
  readonly make: () => Promise<Fixture>;
  readonly write: (adapter: PlatformAdapter, fixture: Fixture, ids: string[]) => Promise<unknown>;
}

type Fields = Parameters<typeof insertEntity>[2];

/** A row whose texts name no id, so that the two sets read back alike. */
const row = (kind: 'note' | 'task' | 'drawing', fields: Fields = {}) =>
  insertEntity(db, kind, { now: BEFORE, body: 'text', title: kind === 'task' ? null : 'title', ...fields });
const note = (fields: Fields = {}) => row('note', fields);

async function notes(): Promise<Fixture> {
  const ids = [await note(), await note({ trashedAt: BEFORE }), await note(), await note({ color: 'sky' })];
  await db.execute('UPDATE entities SET is_archived = 1, archived_at = ? WHERE id = ?', [BEFORE, ids[2]!]);
  return { ids: [...ids, 'no-such-note'], tagId: await insertTag(db) };
}

async function trashedNotes(): Promise<Fixture> {
  const fixture = await notes();
  for (const id of fixture.ids.slice(2, 4)) await trashEntity(db, id, BEFORE);
  return fixture;
}

async function tasks(): Promise<Fixture> {
  const ids = [await row('task'), await row('task', { trashedAt: BEFORE }), await row('task')];
  await db.execute('UPDATE entities SET t_is_done = 1, done_at = ? WHERE id = ?', [BEFORE, ids[2]!]);
  return { ids: [...ids, await row('task')], tagId: await insertTag(db) };
}

/** A drawing with three annotations of which one was removed before, one without, a trashed one. */
async function drawings(): Promise<Fixture> {
  const annotated = await row('drawing');
  const removed = await addAnnotation(db, annotated, { text: 'removed', z: 0 });
  await addAnnotation(db, annotated, { text: 'bravo', z: 2 });
  await addAnnotation(db, annotated, { text: 'charlie', z: 1 });
  await runInTransaction(db, (tx) => tombstoneAnnotation(tx, DEVICE, removed.id));
  const plain = await row('drawing');
  const trashed = await row('drawing', { trashedAt: BEFORE });
  const second = await row('drawing');
  await addAnnotation(db, second, { text: 'delta' });
  return { ids: [annotated, plain, trashed, second], tagId: await insertTag(db) };
}

async function trashedDrawings(): Promise<Fixture> {
  const fixture = await drawings();
  const live = fixture.ids.filter((_id, index) => index !== 2);
  await softDeleteDrawings(db, DEVICE, live);
  // One annotation counts as removed before its drawing went: it stays removed on restore.
  const [later] = await db.select('SELECT id FROM drawing_annotations WHERE drawing_id = ? AND is_deleted = 1', [fixture.ids[3]!]);
  await db.execute('UPDATE drawing_annotations SET local_seq = 1 WHERE id = ?', [String(later?.['id'])]);
  return fixture;
}

/** Notes with the tag: not linked, linked, linked once and removed, and a note in the trash. */
async function taggedNotes(): Promise<Fixture> {
  const tagId = await insertTag(db);
  const ids = [await note(), await note(), await note(), await note({ trashedAt: BEFORE })];
  await insertEntityTag(db, ids[1]!, tagId);
  await insertEntityTag(db, ids[2]!, tagId, { deletedAt: BEFORE });
  return { ids, tagId };
}

const CASES: [string, Case][] = [
  ['notes to the trash', { make: notes, write: (a, _f, ids) => softDeleteNotes(a, DEVICE, ids) }],
  ['notes restored', { make: trashedNotes, write: (a, _f, ids) => restoreNotes(a, DEVICE, ids) }],
  ['notes pinned', { make: notes, write: (a, _f, ids) => setNotesPinned(a, DEVICE, ids, true) }],
  ['notes coloured', { make: notes, write: (a, _f, ids) => setNotesColor(a, DEVICE, ids, 'sky') }],
  ['tasks done', { make: tasks, write: (a, _f, ids) => setTasksDone(a, DEVICE, ids, true) }],
  ['drawings to the trash', { make: drawings, write: (a, _f, ids) => softDeleteDrawings(a, DEVICE, ids) }],
  ['drawings restored', { make: trashedDrawings, write: (a, _f, ids) => restoreDrawings(a, DEVICE, ids) }],
  ['a tag given to notes', { make: taggedNotes, write: (a, f, ids) => writeEntityTagLinks(a, DEVICE, tagLinkChanges(ids, f.tagId, true)) }],
  [
    'a tag taken from notes',
    { make: taggedNotes, write: (a, f, ids) => writeEntityTagLinks(a, DEVICE, tagLinkChanges(ids, f.tagId, false)) },
  ],
];

async function counter(): Promise<number> {
  const rows = await db.select("SELECT value FROM meta WHERE key = 'local_seq_counter'");
  return Number(rows[0]?.['value'] ?? 0);
}

/** Resolves once the clock has moved past `time`, so that later stamps tell themselves apart. */
async function clockPast(time: number): Promise<void> {
  while (Date.now() <= time) await new Promise((resolve) => setTimeout(resolve, 1));
}

const STAMPS = ['created_at', 'updated_at', 'deleted_at', 'archived_at', 'done_at'];

/** The rows of the fixture with ids by place, stamps as "fixture" or "write", local_seq from `base`. */
async function readBack(fixture: Fixture, writeStart: number, base: number): Promise<unknown> {
  const places = new Map<string, string>([...fixture.ids.map((id, index): [string, string] => [id, `#${index}`]), [fixture.tagId, 'tag']]);
  const list = JSON.stringify(fixture.ids);
  const annotationIds = new Map<string, string>();
  const annotations = await db.select(
    'SELECT a.* FROM json_each(?) AS listed JOIN drawing_annotations a ON a.drawing_id = listed.value ORDER BY listed.key, a.z, a.rowid',
    [list],
  );
  annotations.forEach((row, index) => annotationIds.set(String(row['id']), `annotation ${index}`));
  const shown = (row: Row) =>
    Object.fromEntries(
      Object.entries(row).map(([key, value]) => {
        if (typeof value === 'string') return [key, places.get(value) ?? annotationIds.get(value) ?? value];
        if (key === 'local_seq') return [key, Number(value) > base ? Number(value) - base : 'fixture'];
        if (STAMPS.includes(key) && typeof value === 'number') return [key, value >= writeStart ? 'write' : 'fixture'];
        return [key, value];
      }),
    );
  const entities = await db.select('SELECT e.* FROM json_each(?) AS listed JOIN entities e ON e.id = listed.value ORDER BY listed.key', [
    list,
  ]);
  const links = await db.select(
    'SELECT * FROM entity_tags WHERE entity_id IN (SELECT value FROM json_each(?)) ORDER BY entity_id, tag_id',
    [list],
  );
  const indexed: Record<string, string>[] = [];
  for (const id of fixture.ids) indexed.push(await annotationFts(db, id));
  return {
    entities: entities.map(shown),
    links: links.map(shown).sort((a, b) => String(a['entity_id']).localeCompare(String(b['entity_id']))),
    annotations: annotations.map(shown),
    indexed: indexed.map((texts) => Object.fromEntries(Object.entries(texts).map(([id, text]) => [annotationIds.get(id), text]))),
  };
}

it.each(CASES)('%s: one call over all of them writes what one call per item writes', async (_name, { make, write }) => {
  const each = await make();
  const all = await make();

  const eachBase = await counter();
  const eachStart = Date.now();
  await clockPast(eachStart);
  for (const id of each.ids) await write(db, each, [id]);
  const eachRows = await readBack(each, eachStart + 1, eachBase);

  const allBase = await counter();
  const allStart = Date.now();
  await clockPast(allStart);
  await write(db, all, all.ids);
  const allRows = await readBack(all, allStart + 1, allBase);

  expect(allRows).toEqual(eachRows);
});

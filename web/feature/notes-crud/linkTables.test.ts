import { beforeAll, describe, expect, it } from 'vitest';
import type { Row } from '../../platform/adapter/types';
import { runInTransaction } from '../../domain/db/transaction';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import {
  deleteLinksOfOwners,
  dropTagLinks,
  ENTITY_TAGS,
  ensureLink,
  moveTagLinks,
  ownersLinkedTo,
  removeLink,
  SAVED_FILTER_TAGS,
  type LinkSpec,
} from '../../domain/links/linkTables';
import { createNote, softDeleteNote } from './notesRepository';
import { DEVICE, fresh, insertManyNotes, insertSavedFilter, insertTag, listen, recordStatements } from './testKit';

const host = setUpSqlHost();
let db: HostAdapter;

beforeAll(() => {
  db = host.adapter();
});

async function linkRows(spec: LinkSpec, ownerId: string, tagId: string): Promise<Row[]> {
  return db.select(`SELECT * FROM ${spec.table} WHERE ${spec.owner.column} = ? AND tag_id = ?`, [ownerId, tagId]);
}

async function liveTags(spec: LinkSpec, ownerId: string): Promise<string[]> {
  const rows = await db.select(`SELECT tag_id FROM ${spec.table} WHERE ${spec.owner.column} = ? AND is_deleted = 0 ORDER BY tag_id`, [
    ownerId,
  ]);
  return rows.map((r) => String(r['tag_id']));
}

const owners: [string, LinkSpec, () => Promise<string>, (id: string) => Promise<void>][] = [
  [
    'a note',
    ENTITY_TAGS,
    async () => (await createNote(db, DEVICE, 'Owner', 'text')).id,
    async (id) => {
      await softDeleteNote(db, DEVICE, id);
    },
  ],
  [
    'a saved filter',
    SAVED_FILTER_TAGS,
    () => insertSavedFilter(db),
    async (id) => {
      await db.execute('UPDATE saved_filters SET is_deleted = 1, deleted_at = 1 WHERE id = ?', [id]);
    },
  ],
];

describe.each(owners)('links of %s', (_name, spec, makeOwner, trashOwner) => {
  it('adds, tombstones and revives one row with fresh stamps', async () => {
    const owner = await makeOwner();
    const tag = await insertTag(db);

    await runInTransaction(db, (tx) => ensureLink(tx, DEVICE, spec, owner, tag, { now: 1000 }));
    const [added] = await linkRows(spec, owner, tag);
    expect(added).toMatchObject({ created_at: 1000, updated_at: 1000, device_id: DEVICE, is_deleted: 0, deleted_at: null, ext: '{}' });

    await runInTransaction(db, (tx) => ensureLink(tx, 'device-b', spec, owner, tag, { now: 1500 }));
    expect(await linkRows(spec, owner, tag)).toEqual([added]);

    await runInTransaction(db, (tx) => removeLink(tx, 'device-b', spec, owner, tag, { now: 2000 }));
    const [removed] = await linkRows(spec, owner, tag);
    expect(removed).toMatchObject({ created_at: 1000, updated_at: 2000, device_id: 'device-b', is_deleted: 1, deleted_at: 2000 });
    expect(Number(removed!['local_seq'])).toBeGreaterThan(Number(added!['local_seq']));

    await runInTransaction(db, (tx) => removeLink(tx, DEVICE, spec, owner, tag, { now: 2500 }));
    expect(await linkRows(spec, owner, tag)).toEqual([removed]);

    await runInTransaction(db, (tx) => ensureLink(tx, DEVICE, spec, owner, tag, { now: 3000 }));
    const revived = await linkRows(spec, owner, tag);
    expect(revived).toHaveLength(1);
    expect(revived[0]).toMatchObject({ created_at: 1000, updated_at: 3000, device_id: DEVICE, is_deleted: 0, deleted_at: null });
    expect(Number(revived[0]!['local_seq'])).toBeGreaterThan(Number(removed!['local_seq']));
  });

  it('a trashed owner gains and loses no links unless the direction is "cascade"', async () => {
    const owner = await makeOwner();
    const kept = await insertTag(db);
    const added = await insertTag(db);
    await runInTransaction(db, (tx) => ensureLink(tx, DEVICE, spec, owner, kept));
    await trashOwner(owner);

    await runInTransaction(db, async (tx) => {
      await ensureLink(tx, DEVICE, spec, owner, added);
      await removeLink(tx, DEVICE, spec, owner, kept);
    });
    expect(await liveTags(spec, owner)).toEqual([kept]);

    await runInTransaction(db, async (tx) => {
      await ensureLink(tx, DEVICE, spec, owner, added, { direction: 'cascade' });
      await removeLink(tx, DEVICE, spec, owner, kept, { direction: 'cascade' });
    });
    expect(await liveTags(spec, owner)).toEqual([added]);
  });
});

describe('link table operations', () => {
  it('a missing owner gains no link', async () => {
    const tag = await insertTag(db);
    const missing = fresh('missing');
    await runInTransaction(db, (tx) => ensureLink(tx, DEVICE, ENTITY_TAGS, missing, tag));
    expect(await linkRows(ENTITY_TAGS, missing, tag)).toEqual([]);
  });

  it('lists the owners with a live link only', async () => {
    const tag = await insertTag(db);
    const [a, b] = [(await createNote(db, DEVICE, 'A', 'text')).id, (await createNote(db, DEVICE, 'B', 'text')).id];
    const { result } = await runInTransaction(db, async (tx) => {
      await ensureLink(tx, DEVICE, ENTITY_TAGS, a, tag);
      await ensureLink(tx, DEVICE, ENTITY_TAGS, b, tag);
      await removeLink(tx, DEVICE, ENTITY_TAGS, b, tag);
      return ownersLinkedTo(tx, ENTITY_TAGS, tag);
    });
    expect(result).toEqual([a]);
  });

  it('moves every live link of a tag to another, for owners in any state', async () => {
    const [source, target, other] = [await insertTag(db), await insertTag(db), await insertTag(db)];
    const onlySource = (await createNote(db, DEVICE, 'Only source', 'text')).id;
    const both = (await createNote(db, DEVICE, 'Both', 'text')).id;
    const trashed = (await createNote(db, DEVICE, 'Trashed', 'text')).id;
    const formerly = (await createNote(db, DEVICE, 'Formerly', 'text')).id;
    const filter = await insertSavedFilter(db);
    await runInTransaction(db, async (tx) => {
      for (const owner of [onlySource, both, trashed, formerly]) await ensureLink(tx, DEVICE, ENTITY_TAGS, owner, source);
      await ensureLink(tx, DEVICE, ENTITY_TAGS, both, target);
      await ensureLink(tx, DEVICE, ENTITY_TAGS, formerly, other);
      await removeLink(tx, DEVICE, ENTITY_TAGS, formerly, source);
      await ensureLink(tx, DEVICE, SAVED_FILTER_TAGS, filter, source);
    });
    await softDeleteNote(db, DEVICE, trashed);
    const before = await linkRows(ENTITY_TAGS, both, target);

    const { changes } = await runInTransaction(db, (tx) => moveTagLinks(tx, DEVICE, source, target));
    expect(changes).toEqual({});
    for (const owner of [onlySource, both, trashed]) expect(await liveTags(ENTITY_TAGS, owner)).toEqual([target]);
    expect(await liveTags(ENTITY_TAGS, formerly)).toEqual([other]);
    expect(await liveTags(SAVED_FILTER_TAGS, filter)).toEqual([target]);
    expect(await linkRows(ENTITY_TAGS, both, target)).toEqual(before);
    const sourceRows = await db.select('SELECT is_deleted FROM entity_tags WHERE tag_id = ?', [source]);
    expect(sourceRows.map((r) => r['is_deleted'])).toEqual([1, 1, 1, 1]);
  });

  it('drops every live link to a tag in both tables', async () => {
    const [tag, kept] = [await insertTag(db), await insertTag(db)];
    const note = (await createNote(db, DEVICE, 'Tagged', 'text')).id;
    const trashed = (await createNote(db, DEVICE, 'Trashed', 'text')).id;
    const filter = await insertSavedFilter(db);
    await runInTransaction(db, async (tx) => {
      await ensureLink(tx, DEVICE, ENTITY_TAGS, note, tag);
      await ensureLink(tx, DEVICE, ENTITY_TAGS, note, kept);
      await ensureLink(tx, DEVICE, ENTITY_TAGS, trashed, tag);
      await ensureLink(tx, DEVICE, SAVED_FILTER_TAGS, filter, tag);
    });
    await softDeleteNote(db, DEVICE, trashed);
    await runInTransaction(db, (tx) => dropTagLinks(tx, DEVICE, tag, { now: 4242 }));
    expect(await liveTags(ENTITY_TAGS, note)).toEqual([kept]);
    expect(await liveTags(ENTITY_TAGS, trashed)).toEqual([]);
    expect(await liveTags(SAVED_FILTER_TAGS, filter)).toEqual([]);
    const rows = await db.select(
      'SELECT deleted_at FROM entity_tags WHERE tag_id = ? UNION ALL SELECT deleted_at FROM saved_filter_tags WHERE tag_id = ?',
      [tag, tag],
    );
    expect(rows.map((r) => r['deleted_at'])).toEqual([4242, 4242, 4242]);
  });

  it('deletes every row of 1,234 owners for good in one statement', async () => {
    const ids = await insertManyNotes(db, 1234);
    const [live, gone] = [await insertTag(db), await insertTag(db)];
    const prefix = `${ids[0]!.slice(0, -6)}%`;
    await db.execute(
      "INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq) SELECT id, ?, 1, 1, 'x', 0 FROM entities WHERE id LIKE ?",
      [live, prefix],
    );
    await db.execute(
      "INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at) SELECT id, ?, 1, 1, 'x', 0, 1, 1 FROM entities WHERE id LIKE ?",
      [gone, prefix],
    );
    const keep = (await createNote(db, DEVICE, 'Keep', 'text')).id;
    await runInTransaction(db, (tx) => ensureLink(tx, DEVICE, ENTITY_TAGS, keep, live));
    const recorded = recordStatements(db);
    const received = listen(host.adapter('note-elsewhere'), 'tags-changed');
    await runInTransaction(recorded.adapter, (tx) => deleteLinksOfOwners(tx, ENTITY_TAGS, ids));
    received.stop();
    expect(recorded.statements.map((s) => s.params.length)).toEqual([1]);
    const left = await db.select('SELECT entity_id FROM entity_tags WHERE tag_id IN (?, ?)', [live, gone]);
    expect(left.map((r) => r['entity_id'])).toEqual([keep]);
    expect(received.payloads).toEqual([]);
  }, 60_000);
});

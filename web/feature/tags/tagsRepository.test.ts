import { beforeEach, describe, expect, it } from 'vitest';
import { onTagsChanged, TAGS_CHANGED_EVENT } from '../../domain/db/changeEvents';
import type { PlatformAdapter, Row, SqlValue } from '../../platform/adapter/types';
import { insertNoteRow, recordEvents } from '../../test/fixtures';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { ENTITY_TAGS, SAVED_FILTER_TAGS } from '../../domain/links/linkTables';
import {
  countTagUsage,
  findTagNameCollision,
  insertTag,
  listLinkedTags,
  listLinkedTagsForMany,
  listPinnedTags,
  listTagChoices,
  listTags,
  mergeTagInto,
  moveTag,
  setTagPinned,
  tagLinkChanges,
  TagNameCollisionError,
  tombstoneTag,
  updateTagName,
  writeEntityTagLinks,
} from './tagsRepository';

const DEVICE = 'device-a';
const BLANK_NAME = 'feature/tags: name is required and cannot be empty';

const host = setUpSqlHost({ each: true });
let main: HostAdapter;
let otherHeard: { name: string; payload: unknown }[];
let ownHeard: unknown[];

beforeEach(() => {
  main = host.adapter('main');
  otherHeard = recordEvents(host.adapter('drawing-other'), [TAGS_CHANGED_EVENT, 'tasks-changed', 'notes-changed']);
  ownHeard = [];
  onTagsChanged(main, (payload) => ownHeard.push(payload));
});

function tagEvents(): unknown[] {
  return otherHeard.filter((e) => e.name === TAGS_CHANGED_EVENT).map((e) => e.payload);
}

async function tagRow(id: string): Promise<Row> {
  const rows = await main.select('SELECT name, is_pinned, position, is_deleted, deleted_at, updated_at, local_seq FROM tags WHERE id = ?', [
    id,
  ]);
  if (rows[0] === undefined) throw new Error(`no tag ${id}`);
  return rows[0];
}

/** Every link row of an owner: tag id → is_deleted. */
async function linksOf(table: 'entity_tags' | 'saved_filter_tags', ownerId: string): Promise<Record<string, unknown>> {
  const column = table === 'entity_tags' ? 'entity_id' : 'filter_id';
  const rows = await main.select(`SELECT tag_id, is_deleted FROM ${table} WHERE ${column} = ? ORDER BY tag_id`, [ownerId]);
  return Object.fromEntries(rows.map((r) => [r['tag_id'], r['is_deleted']]));
}

async function insertEntity(kind: 'task' | 'drawing', id: string, extra: { deleted?: boolean } = {}): Promise<string> {
  const deleted = extra.deleted === true;
  const sql =
    kind === 'task'
      ? "INSERT INTO entities (id, kind, body, t_is_done, is_deleted, deleted_at, created_at, updated_at, device_id, local_seq) VALUES (?, 'task', 'a task', 0, ?, ?, 1, 1, 'x', 0)"
      : "INSERT INTO entities (id, kind, title, is_deleted, deleted_at, d_has_backdrop, d_background, d_width, d_height, d_origin, created_at, updated_at, device_id, local_seq) VALUES (?, 'drawing', 'sketch', ?, ?, 0, 'white', 10, 10, 'blank', 1, 1, 'x', 0)";
  await main.execute(sql, [id, deleted ? 1 : 0, deleted ? 1 : null]);
  return id;
}

async function trashedNote(): Promise<string> {
  const id = await insertNoteRow(main);
  await main.execute('UPDATE entities SET is_deleted = 1, deleted_at = 1 WHERE id = ?', [id]);
  return id;
}

async function insertSavedFilter(id: string): Promise<string> {
  await main.execute("INSERT INTO saved_filters (id, name, created_at, updated_at, device_id, local_seq) VALUES (?, 'f', 1, 1, 'x', 0)", [
    id,
  ]);
  return id;
}

async function link(table: 'entity_tags' | 'saved_filter_tags', ownerId: string, tagId: string, deleted = false): Promise<void> {
  const column = table === 'entity_tags' ? 'entity_id' : 'filter_id';
  await main.execute(
    `INSERT INTO ${table} (${column}, tag_id, is_deleted, deleted_at, created_at, updated_at, device_id, local_seq) VALUES (?, ?, ?, ?, 1, 1, 'x', 0)`,
    [ownerId, tagId, deleted ? 1 : 0, deleted ? 1 : null],
  );
}

describe('tag names', () => {
  it('creates a tag with its trimmed name and tells the other windows', async () => {
    const tag = await insertTag(main, DEVICE, '  Trim me \t');
    expect(tag).toMatchObject({ name: 'Trim me', isPinned: false, position: null, isDeleted: false, deviceId: DEVICE });
    expect(await tagRow(tag.id)).toMatchObject({ name: 'Trim me', is_pinned: 0, position: null, is_deleted: 0, local_seq: tag.localSeq });
    expect(tagEvents()).toEqual([{ sourceWindowLabel: 'main' }]);
    expect(ownHeard).toEqual([]);
    expect(otherHeard.map((e) => e.name)).toEqual([TAGS_CHANGED_EVENT]);
  });

  it.each<[string, string, string]>([
    ['another letter case', 'work', 'Work'],
    ['surrounding blanks', 'work', '  work  '],
    ['case outside ASCII', 'ёлка', 'ЁЛКА'],
  ])('refuses a name taken by a live tag in %s', async (_label, existing, attempted) => {
    await insertTag(main, DEVICE, existing);
    otherHeard.length = 0;
    const error = await insertTag(main, DEVICE, attempted).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(TagNameCollisionError);
    const collision = error as TagNameCollisionError;
    expect(collision.name).toBe('TagNameCollisionError');
    expect(collision.attemptedName).toBe(attempted.trim());
    expect(collision.message).toBe(`feature/tags: a tag named "${attempted.trim()}" already exists`);
    expect((await listTags(main)).map((t) => t.name)).toEqual([existing]);
    expect(tagEvents()).toEqual([]);
  });

  it('gives a deleted tag name to a new tag at once', async () => {
    const old = await insertTag(main, DEVICE, 'work');
    await tombstoneTag(main, DEVICE, old.id);
    const fresh = await insertTag(main, DEVICE, 'Work');
    expect((await listTags(main)).map((t) => [t.id, t.name])).toEqual([[fresh.id, 'Work']]);
    expect(await tagRow(old.id)).toMatchObject({ name: 'work', is_deleted: 1 });
  });

  it.each<[string, unknown]>([
    ['an empty name', ''],
    ['a blank name', ' \n\t '],
    ['no name', undefined],
  ])('refuses %s on create and rename', async (_label, name) => {
    const tag = await insertTag(main, DEVICE, 'keep');
    otherHeard.length = 0;
    await expect(insertTag(main, DEVICE, name as string)).rejects.toThrow(BLANK_NAME);
    await expect(updateTagName(main, DEVICE, tag.id, name as string)).rejects.toThrow(BLANK_NAME);
    expect((await listTags(main)).map((t) => t.name)).toEqual(['keep']);
    expect(tagEvents()).toEqual([]);
  });

  it('renames: a change of letter case is allowed; another live name in any case collides; a deleted tag is gone', async () => {
    const idea = await insertTag(main, DEVICE, 'idea');
    const plan = await insertTag(main, DEVICE, 'Plan');
    otherHeard.length = 0;

    const renamed = await updateTagName(main, DEVICE, idea.id, ' IDEA ');
    expect(renamed).toMatchObject({ type: 'renamed', tag: { id: idea.id, name: 'IDEA', isDeleted: false } });
    if (renamed.type !== 'renamed') throw new Error('not renamed');
    expect(renamed.tag.localSeq).toBeGreaterThan(idea.localSeq);
    expect(tagEvents()).toHaveLength(1);

    const collided = await updateTagName(main, DEVICE, idea.id, 'pLAN');
    expect(collided).toMatchObject({ type: 'collision', targetTag: { id: plan.id, name: 'Plan' } });
    expect(await tagRow(idea.id)).toMatchObject({ name: 'IDEA' });
    expect(await tagRow(plan.id)).toMatchObject({ name: 'Plan' });
    expect(tagEvents()).toHaveLength(1);

    await tombstoneTag(main, DEVICE, plan.id);
    otherHeard.length = 0;
    expect(await updateTagName(main, DEVICE, plan.id, 'Plans')).toEqual({ type: 'gone' });
    expect(tagEvents()).toEqual([]);
  });

  it('findTagNameCollision can leave one tag out', async () => {
    const a = await insertTag(main, DEVICE, 'Alpha');
    expect(await findTagNameCollision(main, 'alpha')).toMatchObject({ id: a.id });
    expect(await findTagNameCollision(main, 'alpha', a.id)).toBeNull();
  });
});

describe('merge and delete', () => {
  it('moves every live link to the target, collapses owners that had both, and tombstones the source', async () => {
    const a = await insertTag(main, DEVICE, 'A');
    const b = await insertTag(main, DEVICE, 'B');
    const both = await insertNoteRow(main);
    const inTrash = await trashedNote();
    const task = await insertEntity('task', 'task-1');
    const filter = await insertSavedFilter('filter-1');
    await link('entity_tags', both, a.id);
    await link('entity_tags', both, b.id);
    await link('entity_tags', inTrash, a.id);
    await link('entity_tags', task, a.id);
    await link('entity_tags', task, b.id, true); // a tombstoned link to the target is revived
    await link('saved_filter_tags', filter, a.id);
    otherHeard.length = 0;

    await mergeTagInto(main, DEVICE, a.id, b.id);

    for (const owner of [both, inTrash, task]) {
      expect(await linksOf('entity_tags', owner)).toEqual({ [a.id]: 1, [b.id]: 0 });
    }
    expect(await linksOf('saved_filter_tags', filter)).toEqual({ [a.id]: 1, [b.id]: 0 });
    expect(await tagRow(a.id)).toMatchObject({ name: 'A', is_deleted: 1 });
    expect((await listTags(main)).map((t) => t.name)).toEqual(['B']);
    expect(await countTagUsage(main, b.id)).toEqual({ notes: 1, tasks: 1, drawings: 0, trash: 1 });
    expect(tagEvents()).toEqual([{ sourceWindowLabel: 'main' }]);
  });

  it('refuses to merge a tag into itself and changes nothing', async () => {
    const a = await insertTag(main, DEVICE, 'A');
    const note = await insertNoteRow(main);
    await link('entity_tags', note, a.id);
    otherHeard.length = 0;
    await expect(mergeTagInto(main, DEVICE, a.id, a.id)).rejects.toThrow('feature/tags: cannot merge tag');
    expect(await linksOf('entity_tags', note)).toEqual({ [a.id]: 0 });
    expect(await tagRow(a.id)).toMatchObject({ is_deleted: 0 });
    expect(tagEvents()).toEqual([]);
  });

  it('deleting a tag tombstones its links, on trashed notes too, so a restored note comes back without it', async () => {
    const tag = await insertTag(main, DEVICE, 'gone');
    const keep = await insertTag(main, DEVICE, 'keep');
    const note = await trashedNote();
    const filter = await insertSavedFilter('filter-1');
    await link('entity_tags', note, tag.id);
    await link('entity_tags', note, keep.id);
    await link('saved_filter_tags', filter, tag.id);
    otherHeard.length = 0;

    await tombstoneTag(main, DEVICE, tag.id);
    expect(await tagRow(tag.id)).toMatchObject({ is_deleted: 1 });
    expect(await linksOf('entity_tags', note)).toEqual({ [tag.id]: 1, [keep.id]: 0 });
    expect(await linksOf('saved_filter_tags', filter)).toEqual({ [tag.id]: 1 });
    await main.execute('UPDATE entities SET is_deleted = 0, deleted_at = NULL WHERE id = ?', [note]);
    expect((await listLinkedTags(main, ENTITY_TAGS, note)).map((t) => t.name)).toEqual(['keep']);
    expect(tagEvents()).toHaveLength(1);
  });
});

describe('pinned order', () => {
  it('pins at the end, re-pinning moves to the end, unpinning clears the position', async () => {
    const [x, y, z] = [await insertTag(main, DEVICE, 'x'), await insertTag(main, DEVICE, 'y'), await insertTag(main, DEVICE, 'z')];
    for (const tag of [x, y, z]) await setTagPinned(main, DEVICE, tag.id, true);
    expect((await listPinnedTags(main)).map((t) => [t.name, t.position])).toEqual([
      ['x', 1000],
      ['y', 2000],
      ['z', 3000],
    ]);
    await setTagPinned(main, DEVICE, x.id, true);
    expect(await tagRow(x.id)).toMatchObject({ position: 4000 });
    await setTagPinned(main, DEVICE, y.id, false);
    expect(await tagRow(y.id)).toMatchObject({ is_pinned: 0, position: null });
    expect((await listPinnedTags(main)).map((t) => t.name)).toEqual(['z', 'x']);
  });

  it('moves a pinned tag between neighbours and reports it; no neighbours moves nothing', async () => {
    const tags = [];
    for (const name of ['a', 'b', 'c']) {
      const tag = await insertTag(main, DEVICE, name);
      await setTagPinned(main, DEVICE, tag.id, true);
      tags.push(tag);
    }
    const [a, b, c] = tags as [(typeof tags)[0], (typeof tags)[0], (typeof tags)[0]];
    otherHeard.length = 0;
    await moveTag(main, DEVICE, c.id, a.id, b.id);
    expect((await listPinnedTags(main)).map((t) => t.name)).toEqual(['a', 'c', 'b']);
    await moveTag(main, DEVICE, a.id, b.id, null);
    expect((await listPinnedTags(main)).map((t) => t.name)).toEqual(['c', 'b', 'a']);
    expect(tagEvents()).toHaveLength(2);
    await moveTag(main, DEVICE, a.id, null, null);
    expect(tagEvents()).toHaveLength(2);
  });

  it('lists pinned tags first by position, then the others by name ignoring ASCII case', async () => {
    for (const name of ['delta', 'Bravo', 'alpha', 'Charlie']) await insertTag(main, DEVICE, name);
    const charlie = (await listTags(main)).find((t) => t.name === 'Charlie');
    const delta = (await listTags(main)).find((t) => t.name === 'delta');
    await setTagPinned(main, DEVICE, charlie!.id, true);
    await setTagPinned(main, DEVICE, delta!.id, true);
    const expected = ['Charlie', 'delta', 'alpha', 'Bravo'];
    expect((await listTags(main)).map((t) => t.name)).toEqual(expected);
    expect((await listTagChoices(main)).map((t) => t.name)).toEqual(expected);
    expect((await listTagChoices(main))[0]).toEqual({ id: charlie!.id, name: 'Charlie', isPinned: true, position: 1000 });
  });
});

describe('tag links', () => {
  it('assigns and removes tags on notes, tasks and drawings in one batch', async () => {
    const red = await insertTag(main, DEVICE, 'red');
    const blue = await insertTag(main, DEVICE, 'blue');
    const note = await insertNoteRow(main);
    const task = await insertEntity('task', 'task-1');
    const drawing = await insertEntity('drawing', 'drawing-1');
    const owners = [note, task, drawing];
    otherHeard.length = 0;

    await writeEntityTagLinks(main, DEVICE, [...tagLinkChanges(owners, red.id, true), ...tagLinkChanges([note, note], blue.id, true)]);
    const linked = await listLinkedTagsForMany(main, ENTITY_TAGS, [...owners, 'untagged']);
    // Owners without live tags are absent; each owner's tags come in the list order.
    expect(Object.fromEntries([...linked.entries()].map(([owner, tags]) => [owner, tags.map((t) => t.name)]))).toEqual({
      [note]: ['blue', 'red'],
      [task]: ['red'],
      [drawing]: ['red'],
    });
    expect(await countTagUsage(main, red.id)).toEqual({ notes: 1, tasks: 1, drawings: 1, trash: 0 });

    await writeEntityTagLinks(main, DEVICE, tagLinkChanges([note, drawing], red.id, false));
    expect(await linksOf('entity_tags', note)).toEqual({ [red.id]: 1, [blue.id]: 0 });
    expect((await listLinkedTags(main, ENTITY_TAGS, drawing)).map((t) => t.name)).toEqual([]);
    expect((await listLinkedTags(main, ENTITY_TAGS, task)).map((t) => t.name)).toEqual(['red']);

    // Adding a removed tag again revives its one row.
    await writeEntityTagLinks(main, DEVICE, tagLinkChanges([note], red.id, true));
    expect(await linksOf('entity_tags', note)).toEqual({ [red.id]: 0, [blue.id]: 0 });
    expect(tagEvents()).toHaveLength(3);
    expect(ownHeard).toEqual([]);
  });

  it('refuses a batch that assigns and removes the same link, writing nothing', async () => {
    const red = await insertTag(main, DEVICE, 'red');
    const note = await insertNoteRow(main);
    const other = await insertNoteRow(main);
    otherHeard.length = 0;
    await expect(
      writeEntityTagLinks(main, DEVICE, [
        { entityId: other, tagId: red.id, assigned: true },
        { entityId: note, tagId: red.id, assigned: true },
        { entityId: note, tagId: red.id, assigned: false },
      ]),
    ).rejects.toThrow(
      `[writeEntityTagLinks] contradictory changes for entity ${note} / tag ${red.id}: the same link is asked to be both assigned and removed in one batch.`,
    );
    expect(await linksOf('entity_tags', other)).toEqual({});
    expect(tagEvents()).toEqual([]);
  });

  it('skips entities in the trash but still reports; an empty batch does nothing', async () => {
    const red = await insertTag(main, DEVICE, 'red');
    const note = await trashedNote();
    const task = await insertEntity('task', 'task-1', { deleted: true });
    otherHeard.length = 0;
    await writeEntityTagLinks(main, DEVICE, tagLinkChanges([note, task, 'missing'], red.id, true));
    expect(await linksOf('entity_tags', note)).toEqual({});
    expect(await linksOf('entity_tags', task)).toEqual({});
    expect(tagEvents()).toHaveLength(1);
    await writeEntityTagLinks(main, DEVICE, []);
    expect(tagEvents()).toHaveLength(1);
  });

  it('counts live notes (archived too), tasks, drawings and trashed entities', async () => {
    const tag = await insertTag(main, DEVICE, 'count');
    const live = await insertNoteRow(main);
    const archived = await insertNoteRow(main, { archived: true });
    const trashedTask = await insertEntity('task', 'task-1', { deleted: true });
    for (const owner of [live, archived, trashedTask]) await link('entity_tags', owner, tag.id);
    expect(await countTagUsage(main, tag.id)).toEqual({ notes: 2, tasks: 0, drawings: 0, trash: 1 });
  });

  it('reads the tags of many owners in slices of at most 500 ids', async () => {
    const tag = await insertTag(main, DEVICE, 'many');
    const filters = [await insertSavedFilter('f-first'), await insertSavedFilter('f-last')];
    for (const filter of filters) await link('saved_filter_tags', filter, tag.id);
    const ownerIds = ['f-first', ...Array.from({ length: 1198 }, (_, i) => `absent-${i}`), 'f-last'];

    const bound: number[] = [];
    const spy: PlatformAdapter = Object.create(main);
    spy.select = (sql: string, params: readonly SqlValue[] = []) => {
      bound.push(params.length);
      return main.select(sql, params);
    };
    const linked = await listLinkedTagsForMany(spy, SAVED_FILTER_TAGS, ownerIds);
    expect(bound).toEqual([500, 500, 200]);
    expect([...linked.keys()].sort()).toEqual(['f-first', 'f-last']);
    expect(await listLinkedTagsForMany(spy, SAVED_FILTER_TAGS, [])).toEqual(new Map());
    expect(bound).toHaveLength(3);

    // An owner named again in a later slice still gets its tag once.
    const repeated = await listLinkedTagsForMany(main, SAVED_FILTER_TAGS, [...ownerIds.slice(0, 600), 'f-first']);
    expect(repeated.get('f-first')?.map((t) => t.name)).toEqual(['many']);
  });
});

// A write over a list of ids finds each row by its key: walking every row of a kind and looking
// each one up in the list instead turns a write over 100,000 notes into minutes.
import { beforeAll, expect, it } from 'vitest';
import type { PlatformAdapter } from '../platform/adapter/types';
import { setDrawingsPinned } from '../domain/drawings/properties';
import { restoreDrawings, softDeleteDrawings } from '../domain/drawings/trashCascade';
import { insertAnnotation as insertAnnotationRow, insertEntityTag, insertTag } from '../domain/purge/testRows';
import { tagLinkChanges, writeEntityTagLinks } from '../feature/tags/tagsRepository';
import { purgeEntities } from '../domain/purge';
import { insertEntity } from '../domain/purge/testRows';
import { recordStatements } from '../feature/notes-crud/testKit';
import { setNotesColor, softDeleteNotes } from '../feature/notes-crud/notesRepository';
import { setTasksDone } from '../feature/tasks-domain/tasksRepository';
import type { HostAdapter } from './sqlhost';
import { setUpSqlHost } from './setUpSqlHost';

const host = setUpSqlHost();
let db: HostAdapter;

beforeAll(() => {
  db = host.adapter();
});

const DEVICE = 'device-plan-test';

it.each([
  ['moving notes to the trash', async (a: PlatformAdapter) => softDeleteNotes(a, DEVICE, [await insertEntity(db, 'note')])],
  ['colouring notes', async (a: PlatformAdapter) => setNotesColor(a, DEVICE, [await insertEntity(db, 'note')], 'sky')],
  ['completing tasks', async (a: PlatformAdapter) => setTasksDone(a, DEVICE, [await insertEntity(db, 'task')], true)],
  ['pinning drawings', async (a: PlatformAdapter) => setDrawingsPinned(a, DEVICE, [await insertEntity(db, 'drawing')], true)],
  ['purging notes', async (a: PlatformAdapter) => purgeEntities(a, [await insertEntity(db, 'note', { trashedAt: 5 })])],
])('%s reaches each row of entities by its key', async (_name, write) => {
  const recorded = recordStatements(db);
  await write(recorded.adapter);
  // The statements that name rows of entities by a list of their ids.
  const overList = recorded.statements.filter((s) =>
    /\b(id|entities\.id|e\.id) (= batch\.value|IN \(SELECT value FROM json_each)/.test(s.sql),
  );
  expect(overList.length).toBeGreaterThan(0);
  for (const statement of overList) {
    const plan = await db.select(`EXPLAIN QUERY PLAN ${statement.sql}`, statement.params);
    const reads = plan.map((row) => String(row['detail'])).filter((detail) => /^(SEARCH|SCAN) (entities|e)\b/.test(detail));
    // The first read finds the listed rows; any later ones are the foreign keys' checks, by index.
    expect(reads[0], statement.sql).toMatch(/^SEARCH (entities|e) USING INDEX sqlite_autoindex_entities_1 \(id=\?\)$/);
    expect(
      reads.filter((detail) => detail.startsWith('SCAN')),
      statement.sql,
    ).toEqual([]);
  }
});

/** A trashed drawing with one annotation that went with it and one removed before. */
async function trashedDrawing(): Promise<string> {
  const id = await insertEntity(db, 'drawing');
  await insertAnnotationRow(db, id, { deletedAt: 5 });
  await insertAnnotationRow(db, id);
  await softDeleteDrawings(db, DEVICE, [id]);
  return id;
}

it.each([
  [
    'tagging and untagging notes',
    async (a: PlatformAdapter) => {
      const tag = await insertTag(db);
      const [tagged, other] = [await insertEntity(db, 'note'), await insertEntity(db, 'note')];
      await insertEntityTag(db, tagged, tag);
      await writeEntityTagLinks(a, DEVICE, [...tagLinkChanges([tagged], tag, false), ...tagLinkChanges([other], tag, true)]);
    },
  ],
  [
    'trashing drawings with their annotations',
    async (a: PlatformAdapter) => {
      const id = await insertEntity(db, 'drawing');
      await insertAnnotationRow(db, id);
      await softDeleteDrawings(a, DEVICE, [id]);
    },
  ],
  ['restoring drawings with their annotations', async (a: PlatformAdapter) => restoreDrawings(a, DEVICE, [await trashedDrawing()])],
])('%s walks no table row by row for the rows of its list', async (_name, write) => {
  const recorded = recordStatements(db);
  await write(recorded.adapter);
  const overList = recorded.statements.filter((s) => s.sql.includes('json_each'));
  expect(overList.length).toBeGreaterThan(0);
  for (const statement of overList) {
    const plan = await db.select(`EXPLAIN QUERY PLAN ${statement.sql}`, statement.params);
    // A scan of the list itself (or of what was made of it) is the one pass every such write makes;
    // a full-text table reached by its rowid ("=") is a lookup.
    const scans = plan
      .map((row) => String(row['detail']))
      .filter((detail) => /^SCAN /.test(detail))
      .filter((detail) => !/^SCAN (json_each|listed|batch|written|numbered|\(subquery-\d+\))(\s|$)/.test(detail))
      .filter((detail) => !/_fts VIRTUAL TABLE INDEX \d+:=$/.test(detail));
    expect(scans, statement.sql).toEqual([]);
  }
});

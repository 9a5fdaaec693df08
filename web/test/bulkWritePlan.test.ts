// A write over a list of ids finds each row by its key: walking every row of a kind and looking
// each one up in the list instead turns a write over 100,000 notes into minutes.
import { beforeAll, expect, it } from 'vitest';
import type { PlatformAdapter } from '../platform/adapter/types';
import { setDrawingsPinned } from '../domain/drawings/properties';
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

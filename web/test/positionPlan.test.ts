// A new note or task takes the position one step past the largest of its kind: that read must come
// from an index, not from every row of the kind.
import { beforeAll, expect, it } from 'vitest';
import type { OrderingScope } from '../domain/ordering';
import { ALL_NOTES_SCOPE } from '../feature/notes-crud/notesRepository';
import { ALL_TASKS_SCOPE } from '../feature/tasks-domain/tasksRepository';
import type { HostAdapter } from './sqlhost';
import { setUpSqlHost } from './setUpSqlHost';

const host = setUpSqlHost();
let db: HostAdapter;

beforeAll(() => {
  db = host.adapter();
});

it.each([
  ['notes', ALL_NOTES_SCOPE],
  ['tasks', ALL_TASKS_SCOPE],
] as [string, OrderingScope][])('the largest position of the live %s is read through the position index', async (_name, scope) => {
  const plan = await db.select(`EXPLAIN QUERY PLAN SELECT MAX(position) AS max_position FROM ${scope.table} WHERE ${scope.scopeSql}`);
  expect(plan.map((row) => row['detail'])).toEqual([
    expect.stringMatching(/^SEARCH entities USING (COVERING )?INDEX idx_entities_live_position/),
  ]);
});

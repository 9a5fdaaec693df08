import { beforeAll, describe, expect, it } from 'vitest';
import { freshId } from '../test/fixtures';
import type { HostAdapter } from '../test/sqlhost';
import { setUpSqlHost } from '../test/setUpSqlHost';
import { runInTransaction } from './db/transaction';
import { moveBetween, moveNeighbours, nextPosition, type OrderingScope } from './ordering';

const host = setUpSqlHost();
let db: HostAdapter;

beforeAll(() => {
  db = host.adapter();
});

/** A fresh ordered set: pinned tags whose name starts with a unique prefix. */
async function tagSet(positions: (number | null)[], direction: OrderingScope['direction']) {
  const prefix = freshId('set');
  const ids: string[] = [];
  for (const [i, position] of positions.entries()) {
    const id = `${prefix}-${i}`;
    await db.execute(
      "INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq, is_pinned, position) VALUES (?, ?, 1, 1, 'd', 1, 1, ?)",
      [id, id, position],
    );
    ids.push(id);
  }
  // The prefix contains no LIKE wildcards: it is made of letters, digits and dashes.
  const scope: OrderingScope = { table: 'tags', idColumn: 'id', scopeSql: `id LIKE '${prefix}-%'`, direction };
  return { ids, scope };
}

async function positions(ids: string[]): Promise<(number | null)[]> {
  const out: (number | null)[] = [];
  for (const id of ids) out.push((await db.select('SELECT position FROM tags WHERE id = ?', [id]))[0]?.['position'] as number | null);
  return out;
}

describe('moveBetween', () => {
  it('descending 3000, 2000, 1000: the last row moved to the top gets 4000', async () => {
    const { ids, scope } = await tagSet([3000, 2000, 1000], 'descending');
    await moveBetween(db, scope, 'dev', ids[2]!, null, ids[0]!);
    expect(await positions(ids)).toEqual([3000, 2000, 4000]);
  });

  it.each([
    { start: [1000, 2000, 3000], expected: 4000 },
    { start: [1000, 2000, 3000, 4000], expected: 5000 },
  ])('ascending $start: the first row moved after the third gets $expected', async ({ start, expected }) => {
    const { ids, scope } = await tagSet(start, 'ascending');
    await moveBetween(db, scope, 'dev', ids[0]!, ids[2]!, null);
    expect((await positions(ids))[0]).toBe(expected);
  });

  it.each([
    // Visible order 0, 1, 2; row 2 moves between rows 0 and 1.
    { direction: 'ascending' as const, start: [1000, 1001, 5000], moved: 2, before: 0, after: 1, expected: [1000, 2000, 1500] },
    // Visible order 0, 1, 2 (larger first); row 0 moves between rows 1 and 2.
    { direction: 'descending' as const, start: [5000, 1001, 1000], moved: 0, before: 1, after: 2, expected: [1500, 2000, 1000] },
  ])('$direction: renumbers when the neighbours leave no room, then takes the new midpoint', async (c) => {
    const { ids, scope } = await tagSet(c.start, c.direction);
    await moveBetween(db, scope, 'dev', ids[c.moved]!, ids[c.before]!, ids[c.after]!);
    expect(await positions(ids)).toEqual(c.expected);
  });

  it('does nothing without neighbours and fails on a missing neighbour without writing', async () => {
    const { ids, scope } = await tagSet([1000, 2000], 'ascending');
    await moveBetween(db, scope, 'dev', ids[0]!, null, null);
    await expect(moveBetween(db, scope, 'dev', ids[0]!, 'missing', null)).rejects.toThrow(
      'domain/ordering: tags row missing not found while reading its position',
    );
    expect(await positions(ids)).toEqual([1000, 2000]);
  });

  it('runs the after-write step inside the move', async () => {
    const { ids, scope } = await tagSet([1000, 2000], 'ascending');
    const before = db.sentEvents.length;
    await moveBetween(db, scope, 'dev', ids[0]!, ids[1]!, null, (tx) => tx.reportTagsChanged());
    expect(db.sentEvents.slice(before).map((e) => e.name)).toEqual(['tags-changed']);
  });

  it('nextPosition is 1000 past the largest, 1000 for an empty or unpositioned scope', async () => {
    for (const [start, expected] of [
      [[1000, 7000], 8000],
      [[], 1000],
      [[null], 1000],
    ] as const) {
      const { scope } = await tagSet([...start], 'ascending');
      expect((await runInTransaction(db, (tx) => nextPosition(tx, scope))).result).toBe(expected);
    }
  });
});

describe('moveNeighbours', () => {
  const order = ['a', 'b', 'c', 'd'];
  it.each([
    ['c', 'up', { beforeId: 'a', afterId: 'b' }],
    ['b', 'up', { beforeId: null, afterId: 'a' }],
    ['a', 'up', null],
    ['c', 'down', { beforeId: 'd', afterId: null }],
    ['b', 'down', { beforeId: 'c', afterId: 'd' }],
    ['d', 'down', null],
    ['x', 'up', null],
  ] as const)('%s %s', (id, direction, expected) => {
    expect(moveNeighbours(order, id, direction)).toEqual(expected);
  });
});

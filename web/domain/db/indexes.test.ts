import { describe, expect, it } from 'vitest';
import type { SqlStatements } from '../../platform/adapter/types';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { hasIndex } from './indexes';
import { EMPTY_UNCHANGED_INDEX } from './listPredicates';

describe('hasIndex', () => {
  const host = setUpSqlHost();

  /** The host's adapter, counting the statements asked through it. */
  function counted() {
    const base = host.adapter();
    const asked: string[] = [];
    const adapter: SqlStatements = {
      execute: (sql, params) => base.execute(sql, params),
      select: (sql, params, options) => {
        asked.push(sql);
        return base.select(sql, params, options);
      },
    };
    return { adapter, asked };
  }

  it.each([
    [EMPTY_UNCHANGED_INDEX, true],
    ['idx_entities_no_such_index', false],
    // A table of that name is not an index.
    ['entities', false],
  ])('%s: %s, asked of the database once per adapter', async (name, expected) => {
    const { adapter, asked } = counted();
    expect(await hasIndex(adapter, name)).toBe(expected);
    expect(await hasIndex(adapter, name)).toBe(expected);
    expect(asked).toHaveLength(1);
    // Another adapter asks for itself.
    const other = counted();
    expect(await hasIndex(other.adapter, name)).toBe(expected);
    expect(other.asked).toHaveLength(1);
  });

  it('asks again after a failed question', async () => {
    const { adapter, asked } = counted();
    let fail = true;
    const flaky: SqlStatements = {
      execute: adapter.execute,
      select: (sql, params, options) => (fail ? Promise.reject(new Error('closed')) : adapter.select(sql, params, options)),
    };
    await expect(hasIndex(flaky, EMPTY_UNCHANGED_INDEX)).rejects.toThrow('closed');
    fail = false;
    expect(await hasIndex(flaky, EMPTY_UNCHANGED_INDEX)).toBe(true);
    expect(asked).toHaveLength(1);
  });
});

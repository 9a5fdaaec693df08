import { describe, expect, it } from 'vitest';
import { setUpSqlHost } from './setUpSqlHost';

describe('the test host', () => {
  const host = setUpSqlHost();

  it('serves the migrated database through the desktop wire calls', async () => {
    const db = host.adapter();
    const rows = await db.select('SELECT version FROM _migrations WHERE success = 1 ORDER BY version');
    expect(rows.map((r) => r['version'])).toEqual([1, 2, 3, 4, 5, 6]);
  });

  it('answers host errors with the host text', async () => {
    await expect(host.adapter().select('SELECT * FROM no_such_table')).rejects.toThrow(/no such table: no_such_table/);
  });
});

describe('settled', () => {
  const host = setUpSqlHost();

  it('waits for the commands that answers set going, of every page', async () => {
    const done: string[] = [];
    void host
      .adapter('note-a')
      .select('SELECT 1 AS one')
      .then(() => host.adapter('main').select('SELECT 2 AS two'))
      .then(() => done.push('second answered'));
    expect(host.requestsUnderway('note-a')).toHaveLength(1);
    expect(host.requestsUnderway('main')).toEqual([]);
    await host.settled();
    expect(done).toEqual(['second answered']);
    expect(host.requestsUnderway()).toEqual([]);
  });
});

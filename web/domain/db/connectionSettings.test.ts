// The connections' settings belong to the host: a page's statement may read them but never turn
// off foreign keys or durable commits for the pooled connection it lands on (and so for the next
// page), while a transaction may still defer its own foreign-key checks to its commit.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startSqlHost, type HostAdapter, type SqlHost } from '../../test/sqlhost';
import { runInTransaction } from './transaction';

let host: SqlHost;
let main: HostAdapter;

beforeAll(async () => {
  host = await startSqlHost();
  main = host.adapter('main');
});

afterAll(async () => {
  await host.stop();
});

describe('connection settings', () => {
  it.each([
    'PRAGMA foreign_keys = OFF',
    'PRAGMA synchronous = OFF',
    'PRAGMA main.journal_mode = MEMORY',
    'PRAGMA ignore_check_constraints = 1',
  ])('refuses %s', async (statement) => {
    await expect(main.execute(statement)).rejects.toThrow(/cannot be set by a statement/);
  });

  it('keeps them on every pooled connection, for every page', async () => {
    await Promise.allSettled(Array.from({ length: 12 }, () => main.execute('PRAGMA foreign_keys = OFF')));
    const other = host.adapter('note-x');
    const reads = await Promise.all(
      Array.from({ length: 12 }, () => other.select('SELECT * FROM pragma_foreign_keys, pragma_synchronous')),
    );
    for (const rows of reads) expect(rows).toEqual([{ foreign_keys: 1, synchronous: 2 }]);
    await expect(
      other.execute(
        "INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq) VALUES ('missing', 'missing', 1, 1, 'd', 1)",
      ),
    ).rejects.toThrow(/FOREIGN KEY constraint failed/);
  });

  it('lets a transaction defer its own foreign-key checks to its commit', async () => {
    await expect(
      runInTransaction(main, async (tx) => {
        await tx.execute('PRAGMA defer_foreign_keys = ON');
        await tx.execute(
          "INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq) VALUES ('missing', 'missing', 1, 1, 'd', ?)",
          [await tx.nextLocalSeq()],
        );
      }),
    ).rejects.toThrow(/FOREIGN KEY constraint failed/);
    expect(await main.select('PRAGMA defer_foreign_keys')).toEqual([{ defer_foreign_keys: 0 }]);
  });
});

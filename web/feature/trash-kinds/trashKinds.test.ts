import { mkdir, mkdtemp } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { count, insertEntity, trashEntity } from '../../domain/purge/testRows';
import { purgeTrashSource } from './trashKinds';

const host = setUpSqlHost();

describe('purgeTrashSource', () => {
  it.each(['task', 'drawing'] as const)('counts the %s trash and empties only the shown ids, then everything', async (kind) => {
    const adapter = host.adapter();
    const dir = await mkdtemp(path.join(os.tmpdir(), 'kelpa-trash-kinds-'));
    await mkdir(path.join(dir, 'thumbs-v3'));
    const source = purgeTrashSource(adapter, kind, () => dir);
    const start = await source.count();
    const live = await insertEntity(adapter, kind);
    const trashed = [await insertEntity(adapter, kind), await insertEntity(adapter, kind), await insertEntity(adapter, kind)];
    for (const id of trashed) await trashEntity(adapter, id);
    expect(await source.count()).toBe(start + 3);

    // A live id among the shown ones is never purged.
    expect(await source.empty([trashed[0]!, live])).toBe(1);
    expect(await source.count()).toBe(start + 2);
    expect(await count(adapter, 'SELECT COUNT(*) FROM entities WHERE id = ?', [live])).toBe(1);

    expect(await source.empty()).toBe(start + 2);
    expect(await source.count()).toBe(0);
    expect(await count(adapter, 'SELECT COUNT(*) FROM entities WHERE id = ?', [live])).toBe(1);
  });
});

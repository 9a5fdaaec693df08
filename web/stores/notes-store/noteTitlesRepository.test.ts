// The titles of some notes by id: the ids lead, whatever else the vault holds.
import { describe, expect, it } from 'vitest';
import { createNote, softDeleteNotes } from '../../feature/notes-crud';
import { recordStatements } from '../../feature/notes-crud/testKit';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { liveNoteTitlesByIds } from './noteTitlesRepository';

describe('liveNoteTitlesByIds', () => {
  const host = setUpSqlHost();

  it('answers the live notes among the ids, found by id', async () => {
    const adapter = host.adapter();
    const kept = await createNote(adapter, 'device', 'Kept\nbody', 'text');
    const trashed = await createNote(adapter, 'device', 'Trashed\nbody', 'text');
    await createNote(adapter, 'device', 'Other\nbody', 'text');
    await softDeleteNotes(adapter, 'device', [trashed.id]);
    const recorded = recordStatements(adapter);

    const titles = await liveNoteTitlesByIds(recorded.adapter, [kept.id, trashed.id, kept.id, 'missing']);

    expect(titles.map((entry) => entry.title)).toEqual(['Kept']);
    const [{ sql, params }] = recorded.statements as [{ sql: string; params: unknown[] }];
    const plan = (await adapter.select(`EXPLAIN QUERY PLAN ${sql}`, params as never)).map((step) => String(step['detail']));
    expect(plan.filter((detail) => /^(SCAN|SEARCH) e\b/.test(detail))).toEqual(['SEARCH e USING INDEX sqlite_autoindex_entities_1 (id=?)']);
  });
});

// The titles of every live note or of some by id: the ids lead, whatever else the vault holds, and
// many titles come a page at a time.
import { describe, expect, it } from 'vitest';
import { createNote, softDeleteNotes } from './notesRepository';
import { recordStatements } from './testKit';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { listLiveNoteTitles, liveNoteTitlesByIds } from './noteTitles';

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

  it('reads many titles a page at a time, each live note once', async () => {
    const adapter = host.adapter();
    const notes = [];
    for (const title of ['One', 'Two', 'Three', 'Four', 'Five']) notes.push(await createNote(adapter, 'device', `${title}\nbody`, 'text'));
    await softDeleteNotes(adapter, 'device', [notes[1]!.id]);
    const whole = (await listLiveNoteTitles(adapter)).map((entry) => entry.title);
    expect(whole).toEqual(expect.arrayContaining(['One', 'Three', 'Four', 'Five']));
    expect(whole).not.toContain('Two');

    for (const pageSize of [1, 2, 3, 5000]) {
      const all = recordStatements(adapter);
      expect((await listLiveNoteTitles(all.adapter, { pageSize })).map((entry) => entry.title)).toEqual(whole);
      // Pages until one comes back short: one more read than there are full pages.
      expect(all.statements).toHaveLength(Math.floor(whole.length / pageSize) + 1);

      // What the read awaits comes before each page after the first, and nothing is read meanwhile.
      const paced = recordStatements(adapter);
      const readsAtPause: number[] = [];
      const beforePage = async () => {
        readsAtPause.push(paced.statements.length);
        await new Promise((resolve) => setTimeout(resolve, 0));
      };
      expect((await listLiveNoteTitles(paced.adapter, { pageSize, beforePage })).map((entry) => entry.title)).toEqual(whole);
      expect(readsAtPause).toEqual(paced.statements.slice(1).map((_, index) => index + 1));

      const some = recordStatements(adapter);
      const titles = await liveNoteTitlesByIds(some.adapter, [...notes.map((note) => note.id), notes[0]!.id], pageSize);
      expect(titles.map((entry) => entry.title).sort()).toEqual(['Five', 'Four', 'One', 'Three']);
      expect(some.statements).toHaveLength(Math.ceil(notes.length / pageSize));
    }
  });
});

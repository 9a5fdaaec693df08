// A drawings list read that fails on the real host: the place is left with no list that answers
// another query (the plain list under a search's text, one search's result under another's, the
// trash's list under another place query), and the store's error says why; a failed re-read of
// the list shown keeps what it read last.

import { describe, expect, it } from 'vitest';
import { runInTransaction } from '../../domain/db/transaction';
import { insertBlankDrawing, renameDrawing, softDeleteDrawings } from '../../domain/drawings';
import { DEVICE } from '../../domain/drawings/testSupport';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { switchable } from '../notes-store/testKit';
import { createDrawingsStore } from './createDrawingsStore';
import type { DrawingsStore } from './types';

const host = setUpSqlHost({ each: true });

const READ_FAILED = 'read failed (test)';

async function drawing(adapter: HostAdapter, title: string): Promise<string> {
  const id = crypto.randomUUID();
  await runInTransaction(adapter, (tx) =>
    insertBlankDrawing(tx, DEVICE, { id, width: 400, height: 300, background: 'plain', origin: 'blank' }),
  );
  await renameDrawing(adapter, DEVICE, id, title);
  return id;
}

type List = 'drawings' | 'placeDrawings';
type Step = (store: DrawingsStore) => Promise<unknown>;

const search =
  (text: string): Step =>
  (s) =>
    s.setSearchQuery('drawings', text, false, {});
const trash =
  (text: string): Step =>
  (s) =>
    s.setPlaceQuery({ view: 'trash', queryText: text });

describe('a drawings list read that fails', () => {
  it.each<[string, List, Step, Step, 'emptied' | 'kept']>([
    ['a search typed over the plain list', 'drawings', (s) => s.setView('drawings'), search('harbour'), 'emptied'],
    ['a search typed over another search', 'drawings', search('lighthouse'), search('harbour'), 'emptied'],
    ['another place', 'drawings', (s) => s.setView('drawings'), (s) => s.setView('archive'), 'emptied'],
    ['a re-read of the list shown', 'drawings', (s) => s.setView('drawings'), (s) => s.refresh(), 'kept'],
    ["a search typed over the trash's list", 'placeDrawings', trash(''), trash('harbour'), 'emptied'],
  ])('%s: says why and shows no list of another query', async (_what, list, before, failing, shown) => {
    const reads = switchable(host.adapter('main'));
    const main = host.adapter('main');
    const ids = [await drawing(main, 'Harbour'), await drawing(main, 'Lighthouse')];
    if (list === 'placeDrawings') await softDeleteDrawings(main, DEVICE, ids);
    const store = createDrawingsStore(reads.adapter, DEVICE, async () => null);
    const error = list === 'drawings' ? 'listError' : 'placeListError';
    await before(store);
    const listed = store.getState()[list];
    expect(listed.length).toBeGreaterThan(0);

    reads.failReads = true;
    await expect(failing(store)).rejects.toThrow(READ_FAILED);
    expect(store.getState()[error]).toBe(READ_FAILED);
    expect(store.getState()[list]).toEqual(shown === 'kept' ? listed : []);

    // Once reads answer again, the next search shows its own list and no error.
    reads.failReads = false;
    await (list === 'drawings' ? search('harbour') : trash('harbour'))(store);
    expect(store.getState()[error]).toBeNull();
    expect(store.getState()[list].map((d) => d.title)).toEqual(['Harbour']);
  });
});

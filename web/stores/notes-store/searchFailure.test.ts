// A list read that fails on the real host: the place is left with no list that answers another
// query (the plain list under a search's text, one search's result under another's), and the
// store's error says why; a failed refresh of the list shown keeps what it read last.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { cachedNote } from './moduleFunctions';
import { switchable, testStore } from './testKit';
import type { NotesStore } from './types';

let host: SqlHost;

beforeAll(async () => {
  host = await startSqlHost();
});
afterAll(async () => {
  await host.stop();
});

const READ_FAILED = 'read failed (test)';
const titles = (store: NotesStore) => store.getState().notes.map((n) => cachedNote(store.getState(), n.id)?.title ?? n.id);

type Before = (store: NotesStore) => Promise<unknown>;
type Failing = (store: NotesStore) => Promise<unknown>;

describe('a list read that fails', () => {
  it.each<[string, Before, Failing, readonly string[] | 'kept']>([
    ['a search typed over the plain list', (s) => s.setView('notes'), (s) => s.setSearchQuery('notes', 'wombat', false, {}), []],
    [
      'a search typed over another search',
      async (s) => {
        await s.setView('notes');
        await s.setSearchQuery('notes', 'numbat', false, {});
      },
      (s) => s.setSearchQuery('notes', 'wombat', false, {}),
      [],
    ],
    [
      'a search narrowed by a colour alone',
      (s) => s.setView('notes'),
      (s) => s.setSearchQuery('notes', '', false, { colorKeys: ['coral'] }),
      [],
    ],
    ['another place', (s) => s.setView('notes'), (s) => s.setView('trash'), []],
    ['a refresh of the list shown', (s) => s.setView('notes'), (s) => s.refresh(), 'kept'],
  ])('%s: says why and shows no list of another query', async (_what, before, failing, shown) => {
    const reads = switchable(host.adapter('main'));
    const { store } = testStore(reads.adapter);
    await store.createNote({ content: 'Wombat\nburrows', contentType: 'text', color: 'coral' });
    await store.createNote({ content: 'Numbat\neats termites', contentType: 'text' });
    await before(store);
    const listed = titles(store);
    expect(listed.length).toBeGreaterThan(0);

    reads.failReads = true;
    await expect(failing(store)).rejects.toThrow(READ_FAILED);
    expect(store.getState().error).toBe(READ_FAILED);
    expect(store.getState().isLoading).toBe(false);
    expect(titles(store)).toEqual(shown === 'kept' ? listed : shown);

    // Once reads answer again, the next search shows its own list and no error.
    reads.failReads = false;
    await store.setSearchQuery('notes', 'wombat', false, {});
    expect(store.getState().error).toBeNull();
    expect(titles(store)).toContain('Wombat');
    expect(titles(store)).not.toContain('Numbat');
  });
});

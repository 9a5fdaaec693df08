// A change of tags on the real host, this window's or another's: a plain list holds no tags, so it
// is read again only when an empty note that never changed gains its first tag (it joins) or loses
// its last one (it leaves); a search is read again as before. Each ends as a whole read would.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { insertTag, tagLinkChanges, writeEntityTagLinks } from '../../feature/tags/tagsRepository';
import { recording, testStore, type Statement } from './testKit';
import type { NotesStore } from './types';

let host: SqlHost;
let windows = 0;
let tagId: string;
/** A listed note, and an empty note that never changed (listed only while it has a tag). */
let listed: string;
let empty: string;

beforeAll(async () => {
  host = await startSqlHost();
  const { store } = testStore(host.adapter('main'));
  for (const word of ['Older', 'Middle', 'Newer']) listed = (await store.createNote({ content: `${word}\nbody`, contentType: 'text' })).id;
  empty = (await store.createNote({ content: '\n', contentType: 'text' })).id;
  tagId = (await insertTag(host.adapter('main'), 'device-a', 'work')).id;
});
afterAll(async () => {
  await host.stop();
});

// The list and search reads: selects of notes with an order (a read by id has none, nor has a write).
const listReads = (statements: readonly Statement[]) => statements.filter((s) => s.sql.startsWith('SELECT') && s.sql.includes('ORDER BY'));
const ids = (store: NotesStore) => store.getState().notes.map((n) => n.id);

async function wholeRead(query = '') {
  const { store } = testStore(host.adapter('main'));
  await store.setSearchQuery('notes', query, false, {});
  return { ids: ids(store), counts: store.getState().segmentCounts };
}

/** Writes a tag change through the store's own page or another window's. */
async function tag(from: 'this window' | 'another window', own: PlatformAdapter, id: string, assigned: boolean) {
  const adapter = from === 'this window' ? own : host.adapter(`note-other${(windows += 1)}`);
  await writeEntityTagLinks(adapter, 'device-a', tagLinkChanges([id], tagId, assigned));
}

describe.each(['this window', 'another window'] as const)('tags changed in %s', (from) => {
  it.each([
    ['a listed note gains a tag: nothing is read', () => listed, true, false],
    ['it loses it: nothing is read', () => listed, false, false],
    ['an empty unchanged note gains its first tag: it joins, the list is read', () => empty, true, true],
    ['it loses its last tag: it leaves, the list is read', () => empty, false, true],
  ] as const)('%s', async (_name, target, assigned, readsWhole) => {
    const recorder = recording(host.adapter('main'));
    const { store } = testStore(recorder.adapter);
    await store.setView('notes');
    const since = recorder.statements.length;
    await tag(from, recorder.adapter, target(), assigned);
    const whole = await wholeRead();
    await expect.poll(() => ids(store)).toEqual(whole.ids);
    await host.settled();
    expect(ids(store).includes(empty)).toBe(target() === empty && assigned);
    expect(store.getState().segmentCounts).toEqual(whole.counts);
    expect(listReads(recorder.statements.slice(since)).length > 0).toBe(readsWhole);
  });
});

it('a search is read again after a change of tags', async () => {
  const recorder = recording(host.adapter('main'));
  const { store } = testStore(recorder.adapter);
  await store.setSearchQuery('notes', 'body', false, {});
  const since = recorder.statements.length;
  await tag('another window', recorder.adapter, listed, true);
  await expect.poll(() => listReads(recorder.statements.slice(since)).length).toBeGreaterThan(0);
  await host.settled();
  expect(ids(store)).toEqual((await wholeRead('body')).ids);
});

// Back and forward through the active group's history.

import { afterAll, beforeAll, expect, it } from 'vitest';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { layout, testStore } from './testKit';

let host: SqlHost;

beforeAll(async () => {
  host = await startSqlHost();
});
afterAll(async () => {
  await host.stop();
});

async function setup() {
  const { store } = testStore(host.adapter('main'));
  const names: Record<string, string> = {};
  const ids: Record<string, string> = {};
  for (const name of ['A', 'B', 'C']) {
    const note = await store.createNote({ content: `${name} history\n`, contentType: 'text' });
    ids[name] = note.id;
    names[note.id] = name;
  }
  store.acquireNoteTitles();
  await expect.poll(() => store.getState().noteTitles.length).toBeGreaterThanOrEqual(3);
  return { store, ids, picture: () => layout(store, names) };
}

it('back reopens a closed note as the preview and forward returns', async () => {
  const { store, ids, picture } = await setup();
  await store.openNote(ids['A']!);
  await store.openNote(ids['B']!);
  expect(picture()).toBe('g1: g1[*B P:B]');
  await store.goBack();
  expect(picture()).toBe('g1: g1[*A P:A]');
  await store.goForward();
  expect(picture()).toBe('g1: g1[*B P:B]');
});

it('back skips a note open in a window and never reopens a closed drawing', async () => {
  const { store, ids, picture } = await setup();
  await store.openDrawingTab('hd');
  await store.openNote(ids['A']!);
  await store.openNote(ids['B']!);
  await store.openNote(ids['C']!);
  store.markWindowPending({ kind: 'note', id: ids['B']! });
  await store.goBack();
  expect(picture()).toBe('g1: g1[*A P:A]');
  await store.goBack();
  expect(picture()).toBe('g1: g1[*A P:A]');
});

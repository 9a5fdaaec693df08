// The smaller workspace actions: activating, closing, pinning, splitting, moving.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { layout, testStore, withWindows } from './testKit';

let host: SqlHost;

beforeAll(async () => {
  host = await startSqlHost();
});
afterAll(async () => {
  await host.stop();
});

async function setup(tabs = true) {
  const windows = new Set<string>();
  const { adapter, focused } = withWindows(host.adapter('main'), windows);
  const { store } = testStore(adapter, { getTabsEnabled: () => tabs });
  const ids: Record<string, string> = {};
  const names: Record<string, string> = {};
  for (const name of ['A', 'B', 'C']) {
    const note = await store.createNote({ content: `${name} action\n`, contentType: 'text' });
    ids[name] = note.id;
    names[note.id] = name;
  }
  return { store, ids, focused, windows, picture: () => layout(store, names) };
}

describe('activating and closing tabs', () => {
  it('activateTab records the history and raises lastTabActivation', async () => {
    const { store, ids, picture } = await setup();
    await store.openNoteInTab(ids['A']!);
    await store.openNoteInTab(ids['B']!);
    await store.activateTab(ids['B']!);
    expect(picture()).toBe('g1: g1[A *B]');
    expect(store.getState().lastTabActivation).toEqual({ groupId: 'g1', seq: 1 });
    expect(store.getState().workspace.groups[0]?.history.stack.map((r) => r.id)).toEqual([ids['B']]);
  });

  it('closeTab closes in the given group and forgets the note there', async () => {
    const { store, ids, picture } = await setup();
    await store.openNote(ids['A']!);
    await store.openNote(ids['B']!);
    await store.closeTab(ids['B']!, 'g1');
    expect(picture()).toBe('-: ');
    expect(store.getState().workspace.groups).toEqual([]);
  });

  it('closeActiveNoteInGroup closes a preview, and only forgets a regular tab', async () => {
    const { store, ids, picture } = await setup();
    await store.openNote(ids['A']!);
    await store.openNoteInTab(ids['B']!);
    await store.closeActiveNoteInGroup('g1');
    expect(picture()).toBe('g1: g1[*A B]');
    expect(store.getState().workspace.groups[0]?.history.stack).toEqual([]);
  });

  it("pins previews: the group's, every active note, a drawing", async () => {
    const { store, ids, picture } = await setup();
    await store.openNote(ids['A']!);
    store.pinPreview('g1');
    expect(picture()).toBe('g1: g1[*A]');
    await store.openNote(ids['B']!);
    store.pinActiveNotesInAllGroups();
    expect(picture()).toBe('g1: g1[A *B]');
    await store.openDrawingTab('pd');
    store.pinDrawingPreview('pd');
    expect(picture()).toBe('g1: g1[A B *d:pd]');
  });

  it('pinPreview does nothing while tabs are hidden', async () => {
    const { store, ids, picture } = await setup(false);
    await store.openNote(ids['A']!);
    store.pinPreview();
    expect(picture()).toBe('g1: g1[*A P:A]');
  });

  it('openDrawingInTab only pins a drawing already shown as a preview', async () => {
    const { store, picture } = await setup();
    await store.openDrawingTab('dd');
    await store.openDrawingInTab('dd');
    expect(picture()).toBe('g1: g1[*d:dd]');
  });
});

describe('groups', () => {
  it('splitGroup adds an empty active group after a group that shows something', async () => {
    const { store, ids, picture } = await setup();
    await store.splitGroup();
    expect(picture()).toBe('g1: g1[]');
    await store.openNote(ids['A']!);
    await store.splitGroup();
    expect(picture()).toBe('g2: g1[*A P:A] g2[]');
    await store.setActiveGroup('g1');
    expect(picture()).toBe('g1: g1[*A P:A]');
  });

  it('moves groups and tabs, and resizes', async () => {
    const { store, ids, picture } = await setup();
    await store.openNoteInTab(ids['A']!);
    await store.openNoteInTab(ids['B']!);
    await store.moveTabRefToNewGroup({ kind: 'note', id: ids['B']! });
    expect(picture()).toBe('g2: g1[*A] g2[*B]');
    store.moveGroup('g2', -1);
    expect(picture()).toBe('g2: g2[*B] g1[*A]');
    store.resizeGroups([3, 1]);
    expect(store.getState().workspace.sizes).toEqual([0.75, 0.25]);
    await store.moveTabRef({ kind: 'note', id: ids['A']! }, 'g2', 0);
    expect(picture()).toBe('g2: g2[A *B]');
    store.reorderTabRefInGroup('g2', { kind: 'note', id: ids['A']! }, 1);
    expect(picture()).toBe('g2: g2[*B A]');
  });

  it('a windowed ref is not moved into a group: its window is focused', async () => {
    const { store, ids, focused, windows, picture } = await setup();
    await store.openNoteInTab(ids['A']!);
    const ref = { kind: 'note' as const, id: ids['C']! };
    store.markWindowPending(ref);
    windows.add(`note-${ids['C']}`);
    await store.moveTabRef(ref, 'g1', 0);
    await store.moveTabRefToNewGroup(ref);
    expect(focused.filter((label) => label === `note-${ids['C']}`)).toHaveLength(2);
    expect(picture()).toBe('g1: g1[*A]');
  });
});

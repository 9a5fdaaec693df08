// Opening entities into the workspace: the four modes, the replace gate, satellite windows and
// the drawings section.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { layout, testStore, withWindows } from './testKit';
import type { NotesStoreOptions } from './types';
import type { ReplaceTabAnswer } from '../../domain/workspace/types';

let host: SqlHost;

beforeAll(async () => {
  host = await startSqlHost();
});
afterAll(async () => {
  await host.stop();
});

async function setup(options: NotesStoreOptions = {}, windows = new Set<string>()) {
  const { adapter, focused } = withWindows(host.adapter('main'), windows);
  const { store } = testStore(adapter, options);
  const ids: Record<string, string> = {};
  for (const name of ['A', 'B', 'C', 'D']) ids[name] = (await store.createNote({ content: `${name}\n`, contentType: 'text' })).id;
  const names = Object.fromEntries(Object.entries(ids).map(([name, id]) => [id, name]));
  const note = (name: string) => ({ kind: 'note' as const, id: ids[name]! });
  return { store, ids, names, note, focused, picture: () => layout(store, names) };
}

describe('with tabs hidden', () => {
  it('"preview" replaces the preview in the active group', async () => {
    const { store, note, picture } = await setup();
    await store.openTabRef(note('A'), 'preview');
    await store.openTabRef(note('B'), 'preview');
    expect(picture()).toBe('g1: g1[*B P:B]');
  });

  it('"backgroundTab" opens a new panel while the group shows something', async () => {
    const { store, note, picture } = await setup();
    await store.openTabRef(note('A'), 'preview');
    await store.openTabRef(note('B'), 'backgroundTab');
    expect(picture()).toBe('g2: g1[*A P:A] g2[*B]');
    expect(store.getState().lastOpenSignal).toEqual({ groupId: 'g2', seq: 2 });
  });

  it('"tabInNeighbour" shows the ref as the neighbour\'s preview and keeps the target active', async () => {
    const { store, note, picture } = await setup();
    await store.openTabRef(note('A'), 'preview');
    await store.openNoteInNewGroup(note('B').id);
    await store.setActiveGroup('g1');
    await store.openTabRef(note('C'), 'tabInNeighbour');
    expect(picture()).toBe('g1: g1[*A P:A] g2[B *C P:C]');
  });

  it('"tabInNeighbour" without a neighbour makes a new group in the background', async () => {
    const { store, note, picture } = await setup();
    await store.openTabRef(note('A'), 'preview');
    await store.openTabRef(note('B'), 'tabInNeighbour');
    expect(picture()).toBe('g1: g1[*A P:A] g2[*B]');
  });

  it('a ref already open is only activated', async () => {
    const { store, note, picture } = await setup();
    await store.openTabRef(note('A'), 'preview');
    await store.openTabRef(note('B'), 'newPanelAfter');
    await store.openTabRef(note('A'), 'newPanelAfter');
    expect(picture()).toBe('g1: g1[*A P:A] g2[*B]');
  });
});

describe('with tabs shown', () => {
  const tabsOn = { getTabsEnabled: () => true };

  it('"backgroundTab" appends and keeps the current preview as a regular tab', async () => {
    const { store, note, picture } = await setup(tabsOn);
    await store.openTabRef(note('A'), 'preview');
    await store.openTabRef(note('B'), 'backgroundTab');
    expect(picture()).toBe('g1: g1[*A B]');
  });

  it('"backgroundTab" with promoteCurrent false keeps the preview', async () => {
    const { store, note, picture } = await setup(tabsOn);
    await store.openTabRef(note('A'), 'preview');
    await store.openTabRef(note('B'), 'backgroundTab', undefined, { promoteCurrent: false });
    expect(picture()).toBe('g1: g1[*A B P:A]');
  });

  it('editing a preview keeps it open as a regular tab', async () => {
    const { store, note, picture } = await setup(tabsOn);
    await store.openTabRef(note('A'), 'preview');
    store.queueContentUpdate(note('A').id, 'A edited');
    expect(picture()).toBe('g1: g1[*A]');
    await store.flushContentUpdate(note('A').id);
  });

  it('"tabInNeighbour" shows the ref in the neighbour', async () => {
    const { store, note, picture } = await setup(tabsOn);
    await store.openTabRef(note('A'), 'preview');
    await store.openNoteInNewGroup(note('B').id);
    await store.openTabRef(note('C'), 'tabInNeighbour', 'g1');
    expect(picture()).toBe('g2: g1[*A P:A] g2[B *C]');
  });

  it('"newPanelAfter" on the empty start group uses that group', async () => {
    const { store, note, picture } = await setup(tabsOn);
    await store.openTabRef(note('A'), 'newPanelAfter');
    expect(picture()).toBe('g1: g1[*A]');
  });
});

describe('the replace gate', () => {
  async function withAnswer(answer: ReplaceTabAnswer) {
    const asked: unknown[] = [];
    const env = await setup({
      confirmReplacingTab: async (replace) => {
        asked.push(replace);
        return replace === null ? 'proceed' : answer;
      },
    });
    await env.store.openTabRef({ kind: 'drawing', id: 'dx' }, 'preview');
    await env.store.openTabRef(env.note('A'), 'preview');
    return { ...env, asked };
  }

  it('is asked about the displaced preview', async () => {
    const { asked } = await withAnswer('proceed');
    expect(asked).toEqual([null, { tab: { kind: 'drawing', id: 'dx' }, leavesWorkspace: true }]);
  });

  it.each([
    { answer: 'proceed' as const, picture: 'g1: g1[*A P:A]' },
    { answer: 'cancel' as const, picture: 'g1: g1[*d:dx P:d:dx]' },
    { answer: 'beside' as const, picture: 'g2: g1[*d:dx P:d:dx] g2[*A]' },
    { answer: 'discard' as const, picture: 'g1: g1[*A P:A]' },
  ])('answer $answer', async ({ answer, picture: expected }) => {
    const { picture, store } = await withAnswer(answer);
    expect(picture()).toBe(expected);
    if (answer === 'discard') {
      expect(store.getState().workspace.groups[0]?.history.stack.map((r) => r.id)).not.toContain('dx');
    }
  });
});

describe('satellite windows and drawings', () => {
  it('a note open in a window focuses that window instead of opening a tab', async () => {
    const windows = new Set<string>();
    const { store, note, focused, picture } = await setup({}, windows);
    windows.add(`note-${note('A').id}`);
    await store.openTabRef(note('A'), 'preview');
    expect(focused).toContain(`note-${note('A').id}`);
    expect(picture()).toBe('g1: g1[]');
  });

  it('a drawing whose window is pending for less than 5000 ms does nothing; later it opens', async () => {
    let now = 1_000_000;
    const { store, picture } = await setup({ now: () => now });
    const drawing = { kind: 'drawing' as const, id: 'dpending' };
    store.markWindowPending(drawing);
    now += 4999;
    await store.openDrawingTab('dpending');
    expect(picture()).toBe('g1: g1[]');
    now += 1;
    await store.openDrawingTab('dpending');
    expect(picture()).toBe('g1: g1[*d:dpending P:d:dpending]');
    expect(store.getState().windowedRefs).toEqual([]);
  });

  it('a drawing while drawings are off calls the section-off hook and opens nothing', async () => {
    let off = 0;
    const { store, picture } = await setup({ drawingsEnabled: () => false, onDrawingsSectionOff: () => (off += 1) });
    await store.openDrawingTab('d1');
    await store.receiveEntityHandoff({ kind: 'drawing', id: 'd2' }, { mode: 'view' });
    expect(off).toBe(2);
    expect(picture()).toBe('g1: g1[]');
    expect(store.takeDrawingPickup('d2')).toBeNull();
  });

  it('opens links with the mode of the click', async () => {
    const { store, note, picture } = await setup();
    await store.openNote(note('A').id);
    await store.openLinkTarget(note('B'), { button: 0, primary: false, shift: true, alt: false }, 'g1');
    expect(picture()).toBe('g2: g1[*A P:A] g2[*B]');
    await store.openLinkTarget(note('C'), { button: 1, primary: true, shift: false, alt: false }, 'g1');
    expect(picture()).toBe('g1: g1[*C P:C] g2[*B]');
  });
});

// Loading lists on the real host: views, searches, load generations and structural sharing.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { hasIndex } from '../../domain/db/indexes';
import { EMPTY_UNCHANGED_INDEX } from '../../domain/db/listPredicates';
import { holdable, switchable, testStore } from './testKit';
import { cachedNote } from './moduleFunctions';

let host: SqlHost;

beforeAll(async () => {
  host = await startSqlHost();
});
afterAll(async () => {
  await host.stop();
});

const word = () => `w${Math.random().toString(36).slice(2, 9)}`;

describe('views', () => {
  it('list live, archived and trashed notes, with place counts for notes and archive', async () => {
    const { store } = testStore(host.adapter('main'));
    const live = await store.createNote({ content: 'Live\n', contentType: 'text' });
    const old = await store.createNote({ content: 'Old\n', contentType: 'text' });
    const gone = await store.createNote({ content: 'Gone\n', contentType: 'text' });
    await store.setArchived(old.id, true);
    await store.softDelete(gone.id);

    await store.setView('notes');
    const notes = store.getState();
    expect(notes.notes.map((n) => n.id)).toContain(live.id);
    expect(notes.notes.map((n) => n.id)).not.toContain(old.id);
    expect(notes.segmentCounts?.archive).toBeGreaterThanOrEqual(1);

    await store.setView('archive');
    expect(store.getState().notes.map((n) => n.id)).toContain(old.id);

    await store.setView('trash');
    expect(store.getState().notes.map((n) => n.id)).toContain(gone.id);
    expect(store.getState().segmentCounts).toBeNull();
  });

  it('"windows" lists the notes open in tabs and windows, in that order', async () => {
    const { store } = testStore(host.adapter('main'), { getTabsEnabled: () => true });
    const a = await store.createNote({ content: 'A\n', contentType: 'text' });
    const b = await store.createNote({ content: 'B\n', contentType: 'text' });
    const c = await store.createNote({ content: 'C\n', contentType: 'text' });
    await store.openNoteInTab(b.id);
    await store.openNoteInTab(a.id);
    store.markWindowPending({ kind: 'note', id: c.id });
    await store.setView('windows');
    expect(store.getState().notes.map((n) => n.id)).toEqual([b.id, a.id, c.id]);
  });

  it('a changed view empties the list at once', async () => {
    const { store } = testStore(host.adapter('main'));
    await store.createNote({ content: 'Something\n', contentType: 'text' });
    await store.setView('notes');
    expect(store.getState().notes.length).toBeGreaterThan(0);
    const loading = store.setView('trash');
    expect(store.getState()).toMatchObject({ view: 'trash', notes: [], isLoading: true });
    await loading;
  });
});

describe('searches', () => {
  it('fill the snippets and scope the archive', async () => {
    const { store } = testStore(host.adapter('main'));
    const term = word();
    const note = await store.createNote({ content: `Title\nbody with ${term} inside\n`, contentType: 'text' });
    await store.setArchived(note.id, true);
    await store.setSearchQuery('notes', term, false, { includeArchive: true });
    const state = store.getState();
    expect(state.notes.map((n) => n.id)).toEqual([note.id]);
    expect(state.scopeAll).toBe(true);
    expect(state.searchSnippets[note.id]?.some((part) => part.text.includes(term))).toBe(true);
    expect(state.view).toBe('notes');
  });

  // The full-text index cuts its window through the marks; the card shows the plain text.
  it.each([
    ['marked', '…bold <marked> Альфа…'],
    ['task item', '…☐ <task> <item>\n• list <item>'],
  ])('the snippet of %j has no markup and no blank start', async (query, shown) => {
    const { store } = testStore(host.adapter('main'));
    const note = await store.createNote({
      content: `Plan\n## Section **bold** ==marked== [[Альфа]]\n- [ ] task item\n- list item\n`,
      contentType: 'text',
    });
    await store.setSearchQuery('notes', query, false, {});
    const parts = store.getState().searchSnippets[note.id] ?? [];
    const text = parts.map((p) => (p.matched ? `<${p.text}>` : p.text)).join('');
    expect(text).toBe(shown);
  });

  it('a blank query without chips is the plain list again', async () => {
    const { store } = testStore(host.adapter('main'));
    await store.setSearchQuery('notes', '   ', false, {});
    expect(store.getState().searchSnippets).toEqual({});
    expect(store.getState().scopeAll).toBe(false);
  });
});

describe('load generations', () => {
  it('a search overtaken by a newer one leaves no trace', async () => {
    const gate = holdable(host.adapter('main'));
    const { store } = testStore(gate.adapter);
    const older = word();
    const newer = word();
    const a = await store.createNote({ content: `${older}\n`, contentType: 'text' });
    const b = await store.createNote({ content: `${newer}\n`, contentType: 'text' });

    const held = gate.holdNextRead();
    const first = store.setSearchQuery('notes', older, false, {});
    const second = store.setSearchQuery('notes', newer, false, {});
    await second;
    held.release();
    await first;
    expect(store.getState()).toMatchObject({ isLoading: false, error: null });
    expect(store.getState().notes.map((n) => n.id)).toEqual([b.id]);
    expect(store.getState().notes.map((n) => n.id)).not.toContain(a.id);
  });

  it('an overtaken load that fails sets no error', async () => {
    const gate = holdable(host.adapter('main'));
    const { store } = testStore(gate.adapter);
    // The page knows the database's indexes from its boot: the held read is the load's own.
    await hasIndex(gate.adapter, EMPTY_UNCHANGED_INDEX);
    const held = gate.holdNextRead();
    const first = store.setView('notes');
    const second = store.setView('archive');
    await second;
    held.fail(new Error('late failure'));
    await expect(first).resolves.toBeUndefined();
    expect(store.getState()).toMatchObject({ view: 'archive', isLoading: false, error: null });
  });

  it('a current load that fails keeps its message and rejects', async () => {
    const switches = switchable(host.adapter('main'));
    const { store } = testStore(switches.adapter);
    switches.failReads = true;
    await expect(store.setView('notes')).rejects.toThrow('read failed (test)');
    expect(store.getState()).toMatchObject({ isLoading: false, error: 'read failed (test)' });
    switches.failReads = false;
    await store.refresh();
    expect(store.getState().error).toBeNull();
  });
});

describe('structural sharing', () => {
  it('keeps the list and unchanged records across a refresh', async () => {
    const { store } = testStore(host.adapter('main'));
    const a = await store.createNote({ content: 'Share A\n', contentType: 'text' });
    const b = await store.createNote({ content: 'Share B\n', contentType: 'text' });
    await store.setView('notes');
    const before = store.getState().notes;
    await store.refresh();
    expect(store.getState().notes).toBe(before);

    await store.setColor(a.id, 'teal');
    const after = store.getState().notes;
    expect(after).not.toBe(before);
    expect(after.find((n) => n.id === b.id)).toBe(before.find((n) => n.id === b.id));
    expect(cachedNote(store.getState(), a.id)?.color).toBe('teal');
  });
});

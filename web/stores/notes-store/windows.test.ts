// The store's side of satellite windows: entries and their events, the main window's announced
// notes, a satellite opening notes elsewhere, and entities handed back to the main window.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { listen } from '../../feature/notes-crud/testKit';
import {
  ACTIVATE_MAIN_TAB_EVENT,
  MAIN_WINDOW_OPEN_NOTES_EVENT,
  WINDOW_DESTROYED_EVENT,
  WINDOW_FOCUS_EVENT,
  WINDOW_PRESENCE_EVENT,
} from '../../feature/windows/events';
import { layout, testStore, withWindows } from './testKit';

let host: SqlHost;

beforeAll(async () => {
  host = await startSqlHost();
});
afterAll(async () => {
  await host.stop();
});

/** Events reach the pages while their sending is answered: what they set going has run once the host is settled. */
const tick = () => host.settled();

describe('window entries', () => {
  it('follow "window-presence" and keep the most recently used order', async () => {
    const { store } = testStore(host.adapter('main'));
    const sender = host.adapter('note-sender');
    const x = { kind: 'note' as const, id: 'x' };
    const y = { kind: 'drawing' as const, id: 'y' };
    await sender.emitEvent(WINDOW_PRESENCE_EVENT, { ref: x, stage: 'pending' });
    await sender.emitEvent(WINDOW_PRESENCE_EVENT, { ref: y, stage: 'open' });
    await tick();
    expect(store.getState().windowedEntries.map((e) => [e.ref.id, e.stage])).toEqual([
      ['x', 'pending'],
      ['y', 'open'],
    ]);
    expect(store.getState().satelliteMruOrder).toEqual([y, x]);
    expect(store.getState().windowedDrawingIdsSet).toEqual(new Set(['y']));

    await sender.emitEvent(WINDOW_PRESENCE_EVENT, { ref: x, stage: 'open' });
    await sender.emitEvent(WINDOW_FOCUS_EVENT, { ref: x });
    await sender.emitEvent(WINDOW_PRESENCE_EVENT, { ref: y, stage: 'closed' });
    await tick();
    expect(store.getState().windowedEntries).toEqual([{ ref: x, stage: 'open', pendingSince: null }]);
    expect(store.getState().satelliteMruOrder).toEqual([x]);
  });

  it('drop a window the host reports gone, though its page never announced its closing', async () => {
    const { store } = testStore(host.adapter('main'));
    const sender = host.adapter('note-sender');
    const x = { kind: 'note' as const, id: 'x' };
    const y = { kind: 'note' as const, id: 'y' };
    await sender.emitEvent(WINDOW_PRESENCE_EVENT, { ref: x, stage: 'open' });
    await sender.emitEvent(WINDOW_PRESENCE_EVENT, { ref: y, stage: 'pending' });
    await tick();
    // Closed to make room while its page was still loading: only the host tells.
    await sender.emitEvent(WINDOW_DESTROYED_EVENT, { label: 'note-y' });
    await sender.emitEvent(WINDOW_DESTROYED_EVENT, { label: 'capture' });
    await sender.emitEvent(WINDOW_DESTROYED_EVENT, null);
    await tick();
    expect(store.getState().windowedEntries).toEqual([{ ref: x, stage: 'open', pendingSince: null }]);
    await sender.emitEvent(WINDOW_DESTROYED_EVENT, { label: 'note-x' });
    await tick();
    expect(store.getState().windowedEntries).toEqual([]);
    expect(store.getState().satelliteMruOrder).toEqual([]);
  });

  it('drop a window whose "open" arrives after the window was closed to make room', async () => {
    const open = new Set<string>();
    const { store } = testStore(host.adapter('main'), { windows: { windowExists: async (label) => open.has(label) } });
    const sender = host.adapter('note-sender');
    const a = await store.createNote({ content: 'Made room\n', contentType: 'text' });
    const b = await store.createNote({ content: 'Took its place\n', contentType: 'text' });
    await store.setView('windows');
    const listed = async () => {
      await tick();
      await store.whenIdle();
      return { windowed: store.getState().windowedNoteIds, place: store.getState().notes.map((note) => note.id) };
    };

    open.add(`note-${b.id}`);
    await sender.emitEvent(WINDOW_PRESENCE_EVENT, { ref: { kind: 'note', id: b.id }, stage: 'open' });
    expect(await listed()).toEqual({ windowed: [b.id], place: [b.id] });

    // The window of A is made, and closed again by another page to make room, before the "open"
    // its maker sent reaches this page: the host's word comes first.
    await sender.emitEvent(WINDOW_DESTROYED_EVENT, { label: `note-${a.id}` });
    await sender.emitEvent(WINDOW_PRESENCE_EVENT, { ref: { kind: 'note', id: a.id }, stage: 'open' });
    expect(await listed()).toEqual({ windowed: [b.id], place: [b.id] });
    expect(store.getState().satelliteMruOrder).toEqual([{ kind: 'note', id: b.id }]);
  });

  it('ignore malformed and unsafe payloads', async () => {
    const { store } = testStore(host.adapter('main'));
    const sender = host.adapter('note-sender');
    const before = store.getState().windowedEntries;
    await sender.emitEvent(WINDOW_PRESENCE_EVENT, { ref: { kind: 'note', id: '../../etc/passwd' }, stage: 'open' });
    await sender.emitEvent(WINDOW_PRESENCE_EVENT, { ref: { kind: 'task', id: 'a' }, stage: 'open' });
    await sender.emitEvent(WINDOW_PRESENCE_EVENT, null);
    await tick();
    expect(store.getState().windowedEntries).toBe(before);
  });

  it('dropWindowEntry removes the entry and announces the window closed', async () => {
    const { store } = testStore(host.adapter('main'));
    const heard = listen(host.adapter('note-listener'), WINDOW_PRESENCE_EVENT);
    store.markWindowPending({ kind: 'note', id: 'p' });
    store.dropWindowEntry({ kind: 'note', id: 'p' });
    await tick();
    expect(store.getState().windowedEntries).toEqual([]);
    expect(heard.payloads).toContainEqual({ ref: { kind: 'note', id: 'p' }, stage: 'closed' });
    heard.stop();
  });
});

describe('the main window announces its open notes', () => {
  it('when the list of note tabs and windowed notes changes, not when it stays', async () => {
    const { store } = testStore(host.adapter('main'), { getTabsEnabled: () => true });
    const heard = listen(host.adapter('note-listener'), MAIN_WINDOW_OPEN_NOTES_EVENT);
    const a = await store.createNote({ content: 'A\n', contentType: 'text' });
    const b = await store.createNote({ content: 'B\n', contentType: 'text' });
    await store.openNote(a.id);
    await store.openNoteInTab(b.id);
    store.pinPreview();
    store.markWindowPending({ kind: 'note', id: 'w1' });
    await tick();
    expect(heard.payloads).toEqual([{ openNoteIds: [a.id] }, { openNoteIds: [a.id, b.id] }, { openNoteIds: [a.id, b.id, 'w1'] }]);
    heard.stop();
  });

  it('again on "main-window-open-notes-request" and "window-focus"', async () => {
    const { store } = testStore(host.adapter('main'));
    const a = await store.createNote({ content: 'A\n', contentType: 'text' });
    await store.openNote(a.id);
    const heard = listen(host.adapter('note-listener'), MAIN_WINDOW_OPEN_NOTES_EVENT);
    await host.adapter('note-sat').emitEvent('main-window-open-notes-request', {});
    await host.adapter('note-sat').emitEvent(WINDOW_FOCUS_EVENT, { ref: { kind: 'note', id: 'sat' } });
    await tick();
    // Every main store of this file hears the request; this store's answers name its note.
    const mine = heard.payloads.filter((p) => JSON.stringify(p).includes(a.id));
    expect(mine).toEqual([{ openNoteIds: [a.id] }, { openNoteIds: [a.id] }]);
    heard.stop();
  });

  it('activates its tab on "activate-main-tab"', async () => {
    const { store } = testStore(host.adapter('main'));
    const a = await store.createNote({ content: 'A\n', contentType: 'text' });
    const b = await store.createNote({ content: 'B\n', contentType: 'text' });
    await store.openNote(a.id);
    await store.openNoteInNewGroup(b.id);
    await host.adapter('note-sat').emitEvent(ACTIVATE_MAIN_TAB_EVENT, { noteId: a.id });
    await expect.poll(() => store.getState().workspace.activeGroupId).toBe('g1');
  });
});

describe('a satellite window', () => {
  it('opens a note the main window holds there, and any other note in a window of its own', async () => {
    const main = testStore(host.adapter('main')).store;
    const held = await main.createNote({ content: 'Held\n', contentType: 'text' });
    const free = await main.createNote({ content: 'Free title\n', contentType: 'text' });
    const own = await main.createNote({ content: 'Own\n', contentType: 'text' });
    await main.openNote(held.id);

    const opened: [string, string | null][] = [];
    const { adapter, focused } = withWindows(host.adapter(`note-${own.id}`), new Set());
    const { store } = testStore(adapter, { openNoteWindow: async (id, title) => void opened.push([id, title]) });
    const activations = listen(host.adapter('note-listener'), ACTIVATE_MAIN_TAB_EVENT);
    await store.openSingleNote(own.id);
    store.acquireNoteTitles();
    await expect.poll(() => store.getState().mainWindowOpenNoteIds).toEqual([held.id]);
    await expect.poll(() => store.getState().noteTitles.length).toBeGreaterThan(0);

    await store.openLinkTarget({ kind: 'note', id: held.id }, { button: 0, primary: false, shift: false, alt: false });
    expect(focused).toContain('main');
    expect(activations.payloads).toEqual([{ noteId: held.id }]);

    await store.openTabRef({ kind: 'note', id: free.id }, 'preview');
    expect(opened).toEqual([[free.id, 'Free title']]);
    expect(layout(store)).toBe('g-sat: g-sat[*' + own.id + ' P:' + own.id + ']');
    activations.stop();
  });
});

describe('entities handed back to the main window', () => {
  it('open as a regular tab, drop their window entry and keep the pickup', async () => {
    const { store } = testStore(host.adapter('main'), { getTabsEnabled: () => true });
    const ref = { kind: 'drawing' as const, id: 'back' };
    store.markWindowPending(ref);
    await store.receiveEntityHandoff(ref, { mode: 'edit', undoLost: false });
    expect(layout(store)).toBe('g1: g1[*d:back]');
    expect(store.getState().windowedRefs).toEqual([]);
    expect(store.takeDrawingPickup('back')).toEqual({ mode: 'edit', undoLost: false });
    expect(store.takeDrawingPickup('back')).toBeNull();
  });

  it('drop the pickup when the opening failed', async () => {
    const { store } = testStore(host.adapter('main'), {
      confirmReplacingTab: async () => {
        throw new Error('gate broke');
      },
    });
    await expect(store.receiveEntityHandoff({ kind: 'drawing', id: 'fail' }, { mode: 'view' })).rejects.toThrow('gate broke');
    expect(store.takeDrawingPickup('fail')).toBeNull();
  });
});

// Closing a panel or a tab over a text the disk refused, on the real host with fake timers: every
// way a note leaves the workspace asks first; keeping leaves everything as it was (the text still
// written again by itself), losing closes and writes nothing more, and a text stored while asked
// lets the close go on. A text refused just as its note is left brings the note back into sight.

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { noteRef } from '../../domain/workspace/tabRef';
import { bodyOf, flakySaves, testStore } from './testKit';
import type { NotesStore } from './types';

const host = setUpSqlHost();

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const until = (check: () => void | Promise<void>) => vi.waitFor(check, { interval: 0 });

const shownNotes = (store: NotesStore) => store.getState().workspace.groups.flatMap((group) => group.tabs.map((tab) => tab.id));

async function setup(tabs: boolean) {
  const flaky = flakySaves(host.adapter('main'));
  const { store } = testStore(flaky.adapter, { getTabsEnabled: () => tabs });
  const db = host.adapter('main');
  const note = (await store.createNote({ content: 'Start\n', contentType: 'text' })).id;
  const other = (await store.createNote({ content: 'Other\n', contentType: 'text' })).id;
  // With tabs on the note is a tab of its own; without, the panel shows it (and is replaced).
  if (tabs) await store.openNoteInTab(note);
  else await store.openNote(note);
  const groupId = store.getState().workspace.activeGroupId!;
  return { flaky, store, db, note, other, groupId };
}

type Setup = Awaited<ReturnType<typeof setup>>;

/** Types into the note with the disk full until its mark shows. */
async function typeOnFullDisk({ flaky, store, note }: Setup, text = 'Typed on a full disk') {
  flaky.failNext = 1000;
  store.queueContentUpdate(note, text);
  await vi.advanceTimersByTimeAsync(500);
  await until(() => expect(store.getState().unstoredNoteIds.has(note)).toBe(true));
}

const CLOSES: { name: string; tabs: boolean; close: (s: Setup) => Promise<unknown> }[] = [
  { name: "the tab's ×", tabs: true, close: (s) => s.store.closeTab(s.note, s.groupId) },
  { name: "the panel's ×", tabs: true, close: (s) => s.store.closeGroup(s.groupId) },
  { name: 'closing every tab', tabs: true, close: (s) => s.store.closeAllTabs() },
  { name: 'closing tabs by ref', tabs: true, close: (s) => s.store.closeTabsByRefs([noteRef(s.note)]) },
  { name: 'closing the active note', tabs: false, close: (s) => s.store.closeActiveNoteInGroup(s.groupId) },
  { name: 'another note opened over it', tabs: false, close: (s) => s.store.openNote(s.other, s.groupId) },
];

describe('closing a panel or tab over a text not stored', () => {
  it.each(CLOSES)('$name asks; keeping leaves the note open and written again', async ({ tabs, close }) => {
    const s = await setup(tabs);
    await typeOnFullDisk(s);
    const before = s.store.getState().workspace;
    const closing = close(s);
    await until(() => expect(s.store.getState().unstoredQuestion).not.toBeNull());
    const question = s.store.getState().unstoredQuestion!;
    expect(question.kind).toBe('panel');
    expect(question.notes).toEqual([expect.objectContaining({ id: s.note, title: 'Typed on a full disk', reason: 'diskRefused' })]);
    expect(s.store.unstoredTextsOf([s.note])).toEqual(['Typed on a full disk']);

    s.store.answerUnstoredQuestion(question.id, 'keep');
    await closing;
    expect(s.store.getState().unstoredQuestion).toBeNull();
    expect(s.store.getState().workspace).toBe(before);
    expect(s.store.getState().unstoredNoteIds.has(s.note)).toBe(true);

    s.flaky.failNext = 0;
    await vi.advanceTimersByTimeAsync(15_000);
    await until(async () => expect(await bodyOf(s.db, s.note)).toBe('Typed on a full disk'));
    await until(() => expect(s.store.getState().unstoredNoteIds.size).toBe(0));
  });

  it.each(CLOSES)('$name: losing the text closes and writes nothing more', async ({ tabs, close }) => {
    const s = await setup(tabs);
    await typeOnFullDisk(s);
    const closing = close(s);
    await until(() => expect(s.store.getState().unstoredQuestion).not.toBeNull());
    s.store.answerUnstoredQuestion(s.store.getState().unstoredQuestion!.id, 'discard');
    await closing;
    expect(shownNotes(s.store)).not.toContain(s.note);
    expect(s.store.getState().unstoredNoteIds.size).toBe(0);
    const tried = s.flaky.writes.length;
    s.flaky.failNext = 0;
    await vi.advanceTimersByTimeAsync(60_000);
    expect(s.flaky.writes.length).toBe(tried);
    expect(await bodyOf(s.db, s.note)).toBe('Start\n');
  });

  it.each(CLOSES)('$name: a text stored while asked takes the question away and closes', async ({ tabs, close }) => {
    const s = await setup(tabs);
    await typeOnFullDisk(s);
    const closing = close(s);
    await until(() => expect(s.store.getState().unstoredQuestion).not.toBeNull());
    s.flaky.failNext = 0;
    await vi.advanceTimersByTimeAsync(15_000);
    await closing;
    expect(s.store.getState().unstoredQuestion).toBeNull();
    expect(shownNotes(s.store)).not.toContain(s.note);
    expect(await bodyOf(s.db, s.note)).toBe('Typed on a full disk');
  });

  it('a close is asked about every time, never answered by an earlier one', async () => {
    const s = await setup(true);
    await typeOnFullDisk(s);
    for (let round = 0; round < 2; round += 1) {
      const closing = s.store.closeTab(s.note, s.groupId);
      await until(() => expect(s.store.getState().unstoredQuestion).not.toBeNull());
      s.store.answerUnstoredQuestion(s.store.getState().unstoredQuestion!.id, 'keep');
      await closing;
      expect(shownNotes(s.store)).toContain(s.note);
    }
  });

  it('a note whose text is refused just as it is left comes back with its mark', async () => {
    const s = await setup(true);
    s.flaky.failNext = 1000;
    s.store.queueContentUpdate(s.note, 'Typed just before the close');
    // The text has not been tried yet: nothing is known to be unstored, so the tab closes.
    await s.store.closeTab(s.note, s.groupId);
    await until(() => expect(shownNotes(s.store)).toContain(s.note));
    expect(s.store.getState().unstoredNoteIds.has(s.note)).toBe(true);
    expect(s.store.unstoredTextsOf([s.note])).toEqual(['Typed just before the close']);
  });
});

// The host's errors of a write refused while the program runs, and the reason the question names:
// a folder on a file system mounted read-only is named as at the start, whatever the engine said.
const FOLDER = '/home/u/.local/share/com.kelpa.desktop';
const REFUSALS = [
  {
    what: 'a file system remounted read-only',
    error: `error returned from database: (code: 1544) attempt to write a readonly database: the folder takes no write: the file system holding ${FOLDER}: Read-only file system; the engine's own error: error returned from database: (code: 778) disk I/O error`,
    reason: 'notWritable',
  },
  { what: 'a disk that failed', error: 'error returned from database: (code: 778) disk I/O error', reason: 'diskRefused' },
  { what: 'a full disk', error: 'error returned from database: (code: 13) database or disk is full', reason: 'diskRefused' },
] as const;

describe('the reason the question gives', () => {
  it.each(REFUSALS)('$what: $reason', async ({ error, reason }) => {
    const s = await setup(true);
    s.flaky.failWith = error;
    await typeOnFullDisk(s, 'Typed');
    const closing = s.store.closeTab(s.note, s.groupId);
    await until(() => expect(s.store.getState().unstoredQuestion).not.toBeNull());
    const question = s.store.getState().unstoredQuestion!;
    expect(question.notes).toEqual([expect.objectContaining({ id: s.note, reason, detail: error })]);
    s.store.answerUnstoredQuestion(question.id, 'keep');
    await closing;
  });
});

describe('the question of a window', () => {
  it('names every note not stored, copies their newest text, and allows one question at a time', async () => {
    const s = await setup(true);
    await typeOnFullDisk(s);
    s.store.queueContentUpdate(s.other, 'Other, typed too');
    await vi.advanceTimersByTimeAsync(500);
    await until(() => expect(s.store.getState().unstoredNoteIds.size).toBe(2));
    s.store.queueContentUpdate(s.note, 'Typed on a full disk, and more');

    const asked = s.store.askAboutUnstoredText('window');
    const question = s.store.getState().unstoredQuestion!;
    expect(question.kind).toBe('window');
    expect(question.notes.map((note) => note.title)).toEqual(['Typed on a full disk, and more', 'Other, typed too']);
    expect(s.store.unstoredTextsOf([s.note, s.other])).toEqual(['Typed on a full disk, and more', 'Other, typed too']);
    expect(await s.store.askAboutUnstoredText('panel')).toBe('keep');

    s.store.answerUnstoredQuestion(question.id + 1, 'discard');
    expect(s.store.getState().unstoredQuestion).toBe(question);
    s.store.answerUnstoredQuestion(question.id, 'keep');
    expect(await asked).toBe('keep');
    expect(s.store.getState().unstoredNoteIds.size).toBe(2);
  });
});

describe('closing a panel that holds a drawing and a note whose text is not stored', () => {
  /** A panel with the note's tab and a drawing's; the drawings' question answers `verdict`. */
  async function panelWithBoth(verdict: 'proceed' | 'cancel') {
    const flaky = flakySaves(host.adapter('main'));
    const asked: string[] = [];
    const closedDrawings: string[] = [];
    const { store } = testStore(flaky.adapter, {
      getTabsEnabled: () => true,
      onDrawingClosed: (id) => void closedDrawings.push(id),
      confirmClosingTabs: async () => {
        asked.push(`drawings→${verdict}`);
        return { verdict, parked: [], refused: [] };
      },
    });
    const db = host.adapter('main');
    const note = (await store.createNote({ content: 'Start\n', contentType: 'text' })).id;
    const other = (await store.createNote({ content: 'Other\n', contentType: 'text' })).id;
    await store.openNoteInTab(note);
    const groupId = store.getState().workspace.activeGroupId!;
    await store.openDrawingInTab('d', groupId);
    const s = { flaky, store, db, note, other, groupId };
    await typeOnFullDisk(s);
    return { ...s, asked, closedDrawings };
  }

  // Every question is asked before anything is acted on: the text is dropped, and the drawing
  // closed, only when every answer said to go on. "changed" is a panel opened while the text's
  // question was open: the close does not go over it.
  const SHAPES: { shape: string; close: (s: Awaited<ReturnType<typeof panelWithBoth>>) => Promise<unknown> }[] = [
    { shape: "the panel's ×", close: (s) => s.store.closeGroup(s.groupId) },
    { shape: 'closing every tab', close: (s) => s.store.closeAllTabs() },
    { shape: 'closing both tabs by ref', close: (s) => s.store.closeTabsByRefs([noteRef(s.note), { kind: 'drawing', id: 'd' }]) },
  ];
  const CHAINS = [
    { drawings: 'cancel', text: null, closed: false },
    { drawings: 'proceed', text: 'keep', closed: false },
    { drawings: 'proceed', text: 'discard', closed: true },
    { drawings: 'proceed', text: 'discard', changed: true, closed: false },
  ] as const;
  it.each(SHAPES.flatMap((shape) => CHAINS.map((chain) => ({ ...shape, ...chain }))))(
    '$shape, drawings: $drawings, text: $text (changed meanwhile: $changed): closed $closed',
    async ({ close, drawings, text, closed, ...rest }) => {
      const s = await panelWithBoth(drawings);
      const closing = close(s).then((result) => result === true || result === 'proceed');
      if (text !== null) {
        await until(() => expect(s.store.getState().unstoredQuestion).not.toBeNull());
        s.asked.push(`text→${text}`);
        if ('changed' in rest) await s.store.openNoteInNewGroup(s.other);
        s.store.answerUnstoredQuestion(s.store.getState().unstoredQuestion!.id, text);
      }
      expect(await closing).toBe(closed);
      expect(s.asked).toEqual(text === null ? [`drawings→${drawings}`] : [`drawings→${drawings}`, `text→${text}`]);
      expect(s.store.getState().unstoredQuestion).toBeNull();
      expect(shownNotes(s.store).includes(s.note)).toBe(!closed);
      expect(s.closedDrawings).toEqual(closed ? ['d'] : []);
      if (closed) {
        expect(s.store.getState().unstoredNoteIds.size).toBe(0);
        const tried = s.flaky.writes.length;
        s.flaky.failNext = 0;
        await vi.advanceTimersByTimeAsync(60_000);
        expect(s.flaky.writes.length).toBe(tried);
        expect(await bodyOf(s.db, s.note)).toBe('Start\n');
      } else {
        // The note stays with its mark, and its text is stored once there is room.
        expect(s.store.getState().unstoredNoteIds.has(s.note)).toBe(true);
        s.flaky.failNext = 0;
        await vi.advanceTimersByTimeAsync(15_000);
        await until(async () => expect(await bodyOf(s.db, s.note)).toBe('Typed on a full disk'));
        await until(() => expect(s.store.getState().unstoredNoteIds.size).toBe(0));
      }
    },
  );
});

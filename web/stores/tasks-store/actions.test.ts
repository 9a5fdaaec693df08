// The store's actions and derived state against the real host: what each write does to the page
// list and the note lists it holds, the done count, and the loading/error rule.

import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createNote } from '../../feature/notes-crud/notesRepository';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { DEVICE, testTasksStore, texts } from './testKit';
import type { TaskRecord, TasksStore } from './types';

let host: SqlHost;
let store: TasksStore;
let noteId: string;

beforeEach(async () => {
  host = await startSqlHost();
  const main = host.adapter('main');
  store = testTasksStore(main).store;
  noteId = (await createNote(main, DEVICE, 'Trip\n', 'text')).id;
  await store.loadTasks(null, null, {});
  await store.loadNoteTasks(noteId);
});
afterEach(async () => {
  store.dispose();
  await host.stop();
});

const state = () => store.getState();
const byText = (text: string): TaskRecord => {
  const all = [...state().tasks, ...state().deletedTasks];
  const task = all.find((t) => t.text === text);
  if (task === undefined) throw new Error(`no task ${text}`);
  return task;
};
const sorted = (list: readonly string[]) => [...list].sort();
const noteTexts = () => texts(state().noteTasksByNoteId[noteId] ?? []);

interface Case {
  readonly name: string;
  readonly act: () => Promise<unknown>;
  readonly live: readonly string[];
  readonly trashed: readonly string[];
  readonly note: readonly string[];
  readonly check?: () => void;
}

async function seed(): Promise<void> {
  await store.createTask({ text: 'a' });
  await store.createTask({ text: 'b', noteId });
  await store.createTask({ text: 'c', noteId });
}

const cases: readonly Case[] = [
  { name: 'createTask adds to the page and the note list', act: async () => {}, live: ['a', 'b', 'c'], trashed: [], note: ['b', 'c'] },
  {
    name: 'toggleTask marks done and unpins',
    act: async () => {
      await store.pinTask(byText('a').id);
      await store.toggleTask(byText('a').id);
    },
    live: ['a', 'b', 'c'],
    trashed: [],
    note: ['b', 'c'],
    check: () => expect(byText('a')).toMatchObject({ isDone: true, isPinned: false }),
  },
  {
    name: 'softDeleteTasks moves to the trash of page and note',
    act: () => store.softDeleteTasks([byText('a').id, byText('b').id]),
    live: ['c'],
    trashed: ['a', 'b'],
    note: ['c', 'b'],
  },
  {
    name: 'restoreTask brings one back',
    act: async () => {
      await store.softDeleteTask(byText('b').id);
      await store.restoreTask(byText('b').id);
    },
    live: ['a', 'b', 'c'],
    trashed: [],
    note: ['b', 'c'],
  },
  {
    name: 'setTaskNote attaches, setTasksNotes detaches',
    act: async () => {
      await store.setTaskNote(byText('a').id, noteId);
      await store.setTasksNotes([byText('b').id], null);
    },
    live: ['a', 'b', 'c'],
    trashed: [],
    note: ['a', 'c'],
  },
  {
    name: 'updateTaskText saves at once',
    act: () => store.updateTaskText(byText('c').id, 'c2'),
    live: ['a', 'b', 'c2'],
    trashed: [],
    note: ['b', 'c2'],
  },
  {
    name: 'clearDoneSoftForNote trashes only the done tasks of the note',
    act: async () => {
      await store.setTasksDone([byText('a').id, byText('b').id], true);
      expect(await store.clearDoneSoftForNote(noteId)).toBe(1);
    },
    live: ['a', 'c'],
    trashed: ['b'],
    note: ['c', 'b'],
  },
  {
    name: 'emptyDeletedTasksForNote purges only that note’s trash',
    act: async () => {
      await store.softDeleteTasks([byText('a').id, byText('b').id]);
      expect(await store.countDeletedTasks(noteId)).toBe(1);
      expect(await store.emptyDeletedTasksForNote(noteId)).toBe(1);
    },
    live: ['c'],
    trashed: ['a'],
    note: ['c'],
  },
  {
    name: 'deleteTasksForever purges trashed tasks only, never a note',
    act: async () => {
      await store.softDeleteTask(byText('a').id);
      await store.deleteTasksForever([byText('a').id, byText('b').id, noteId]);
    },
    live: ['b', 'c'],
    trashed: [],
    note: ['b', 'c'],
  },
  {
    name: 'pinTasks puts pinned first, moveTask reorders them',
    act: async () => {
      await store.pinTasks([byText('b').id, byText('c').id]);
      await store.moveTask(byText('c').id, null, byText('b').id);
    },
    live: ['c', 'b', 'a'],
    trashed: [],
    note: ['c', 'b'],
    check: () => expect(texts(state().tasks)).toEqual(['c', 'b', 'a']),
  },
  {
    name: 'setColor colours the tasks',
    act: () => store.setColor([byText('a').id], 'moss'),
    live: ['a', 'b', 'c'],
    trashed: [],
    note: ['b', 'c'],
    check: () => expect(byText('a').color).toBe('moss'),
  },
];

describe('tasks store actions', () => {
  it.each(cases)('$name', async ({ act, live, trashed, note, check }) => {
    await seed();
    await act();
    expect(sorted(texts(state().tasks))).toEqual(sorted(live));
    expect(sorted(texts(state().deletedTasks))).toEqual(sorted(trashed));
    expect(sorted(noteTexts())).toEqual(sorted(note));
    check?.();
    expect(state()).toMatchObject({ isLoading: false, error: null });
  });

  it('keeps the objects of unchanged tasks across a refresh', async () => {
    await seed();
    const before = state().tasks;
    await store.updateTaskText(byText('c').id, 'c2');
    expect(byText('a')).toBe(before.find((task) => task.text === 'a'));
    expect(byText('c2')).not.toBe(before.find((task) => task.text === 'c'));
  });

  it('counts done tasks only in the done category', async () => {
    await seed();
    await store.toggleTask(byText('a').id);
    expect(state().doneCount).toBeNull();
    await store.setPageCategory('done');
    expect(state().doneCount).toBe(1);
    await store.toggleTask(byText('b').id);
    expect(state().doneCount).toBe(2);
    await store.setPageCategory('active');
    expect(state().doneCount).toBeNull();
  });

  it('sets the error and rethrows a refused write, losing nothing', async () => {
    await seed();
    await expect(store.createTask({ text: '   ' })).rejects.toThrow('task text is required');
    expect(state()).toMatchObject({ isLoading: false, error: expect.stringContaining('task text is required') });
    expect(sorted(texts(state().tasks))).toEqual(['a', 'b', 'c']);
  });

  it('keeps the newest of two overlapping page loads', async () => {
    await seed();
    const older = store.loadTasks('a', null, {});
    const newer = store.loadTasks('c', null, {});
    await Promise.all([older, newer]);
    expect(texts(state().tasks)).toEqual(['c']);
  });

  it('loads the page list for the remembered query and sort', async () => {
    await seed();
    await store.loadTasks('b', null, { sortBy: 'title', sortDirection: 'asc' });
    expect(texts(state().tasks)).toEqual(['b']);
    await store.createTask({ text: 'bb' });
    expect(texts(state().tasks)).toEqual(['b', 'bb']);
  });
});

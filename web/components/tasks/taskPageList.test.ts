// What the Tasks page lists for its category and chips, and how its chips combine.

import { describe, expect, it } from 'vitest';
import type { TaskRecord } from '../../stores/tasks-store';
import { NO_TASK_CHIPS, toggleTaskChip, type TaskPageChips } from './taskPageChips';
import { taskPageList } from './taskPageList';
import { moveCursor, taskAfterBackspace, taskListLayout } from './taskListRows';

function task(id: string, patch: Partial<TaskRecord> = {}): TaskRecord {
  return {
    id,
    noteId: null,
    text: id,
    isDone: false,
    isPinned: false,
    isDeleted: false,
    createdAt: 0,
    updatedAt: 0,
    deviceId: 'd',
    localSeq: 0,
    position: null,
    color: 'default',
    ...patch,
  } as TaskRecord;
}

// In the store's order: a done task sits between the active ones.
const tasks = [
  task('call mom', { noteId: 'n-family' }),
  task('pay rent', { isDone: true }),
  task('buy milk'),
  task('plan trip', { isDone: true, noteId: 'n-travel' }),
];
const noteTitles = new Map([
  ['n-family', 'Family'],
  ['n-travel', 'Summer travel'],
]);
const chips = (patch: Partial<TaskPageChips>) => ({ ...NO_TASK_CHIPS, ...patch });
const ids = (list: readonly TaskRecord[]) => list.map((t) => t.id);

describe('the Tasks page list', () => {
  it.each([
    { name: 'active category', category: 'active', chips: {}, query: '', sortChosen: false, listed: ['call mom', 'buy milk'] },
    { name: 'done category', category: 'done', chips: {}, query: '', sortChosen: false, listed: ['pay rent', 'plan trip'] },
    {
      name: 'include done: active then done',
      category: 'active',
      chips: { includeDone: true },
      query: '',
      sortChosen: false,
      listed: ['call mom', 'buy milk', 'pay rent', 'plan trip'],
    },
    {
      name: 'include done with a chosen order keeps the store order',
      category: 'active',
      chips: { includeDone: true },
      query: '',
      sortChosen: true,
      listed: ['call mom', 'pay rent', 'buy milk', 'plan trip'],
    },
    { name: 'with a note', category: 'active', chips: { withNote: true }, query: '', sortChosen: false, listed: ['call mom'] },
    { name: 'without a note', category: 'active', chips: { withoutNote: true }, query: '', sortChosen: false, listed: ['buy milk'] },
    {
      name: "search by note title finds a task by its note's title",
      category: 'done',
      chips: { searchNoteTitle: true },
      query: 'summer',
      sortChosen: false,
      listed: ['plan trip'],
    },
    {
      name: 'the text alone is not searched in memory without the chip',
      category: 'active',
      chips: {},
      query: 'family',
      sortChosen: false,
      listed: ['call mom', 'buy milk'],
    },
  ] as const)('$name', ({ category, chips: patch, query, sortChosen, listed }) => {
    const list = taskPageList({ tasks, category, chips: chips(patch), query, noteTitles, sortChosen });
    expect(ids(list.visible)).toEqual(listed);
  });

  it('counts active and done tasks after the conditions', () => {
    const list = taskPageList({ tasks, category: 'active', chips: chips({ withNote: true }), query: '', noteTitles, sortChosen: false });
    expect({ active: list.activeCount, done: list.doneCount }).toEqual({ active: 1, done: 1 });
  });

  it('never has both note chips on', () => {
    const on = toggleTaskChip(toggleTaskChip(NO_TASK_CHIPS, 'withNote'), 'withoutNote');
    expect({ withNote: on.withNote, withoutNote: on.withoutNote }).toEqual({ withNote: false, withoutNote: true });
    const back = toggleTaskChip(on, 'withNote');
    expect({ withNote: back.withNote, withoutNote: back.withoutNote }).toEqual({ withNote: true, withoutNote: false });
  });
});

describe('task list rows', () => {
  const list = [
    task('a'),
    task('p1', { isPinned: true }),
    task('b', { isDone: true }),
    task('p2', { isPinned: true }),
    task('gone', { isDeleted: true }),
  ];

  it('puts live pinned active tasks first in one block', () => {
    const layout = taskListLayout(list);
    expect(layout.rows.map((row) => (row.kind === 'pinned' ? `pinned:${ids(row.tasks).join(',')}` : row.task.id))).toEqual([
      'pinned:p1,p2',
      'a',
      'b',
      'gone',
    ]);
    expect(ids(layout.ordered)).toEqual(['p1', 'p2', 'a', 'b', 'gone']);
  });

  it.each([
    { cursor: null, step: 1, next: 'p1' },
    { cursor: 'p1', step: 1, next: 'p2' },
    { cursor: 'gone', step: 1, next: 'gone' },
    { cursor: 'p1', step: -1, next: 'p1' },
    { cursor: 'missing', step: -1, next: 'p1' },
  ] as const)('the cursor from $cursor by $step goes to $next', ({ cursor, step, next }) => {
    expect(moveCursor(taskListLayout(list).ordered, cursor, step)).toBe(next);
  });

  it.each([
    { id: 'a', others: true, previous: 'p2' },
    { id: 'p1', others: true, previous: null },
  ])('Backspace in the emptied field of $id', ({ id, others, previous }) => {
    expect(taskAfterBackspace(taskListLayout(list).ordered, id)).toEqual({ others, previous });
  });

  it('Backspace on the only live task finds no other', () => {
    expect(taskAfterBackspace([task('only'), task('old', { isDeleted: true })], 'only')).toEqual({ others: false, previous: null });
  });
});

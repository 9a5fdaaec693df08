// Splitting tasks by the in-memory conditions and into sections.

import { describe, expect, it } from 'vitest';
import type { TaskRecord } from '../../feature/tasks-domain';
import { filterTasks, taskSections, type TaskFilterOptions } from './filterTasks';

function task(id: string, fields: Partial<TaskRecord> = {}): TaskRecord {
  return {
    id,
    noteId: null,
    text: id,
    isDone: false,
    isPinned: false,
    isDeleted: false,
    createdAt: 1,
    updatedAt: 1,
    deviceId: 'd',
    localSeq: 1,
    position: 0,
    color: 'default',
    ...fields,
  };
}

const tasks = [
  task('buy milk', { noteId: 'n1' }),
  task('call mum'),
  task('pinned one', { isPinned: true }),
  task('ёлка', { isDone: true, noteId: 'n2' }),
  task('old', { isDeleted: true }),
];
const noteTitles = new Map([
  ['n1', 'Shopping'],
  ['n2', 'Праздник'],
]);
const ids = (list: readonly TaskRecord[]) => list.map((t) => t.id);

describe('filterTasks', () => {
  const cases: readonly { name: string; options: TaskFilterOptions; active: string[]; done: string[]; trash: string[] }[] = [
    { name: 'no conditions splits by state', options: {}, active: ['buy milk', 'call mum', 'pinned one'], done: ['ёлка'], trash: ['old'] },
    { name: 'with a note', options: { withNote: true }, active: ['buy milk'], done: ['ёлка'], trash: [] },
    { name: 'without a note', options: { withoutNote: true }, active: ['call mum', 'pinned one'], done: [], trash: ['old'] },
    {
      name: 'a word found only in the note title',
      options: { searchNoteTitle: true, query: 'shopping', noteTitles },
      active: ['buy milk'],
      done: [],
      trash: [],
    },
    {
      name: 'every word across text and title, е matching ё',
      options: { searchNoteTitle: true, query: 'елка праздник', noteTitles },
      active: [],
      done: ['ёлка'],
      trash: [],
    },
    {
      name: 'the query is ignored without note-title search',
      options: { query: 'nothing like it' },
      active: ['buy milk', 'call mum', 'pinned one'],
      done: ['ёлка'],
      trash: ['old'],
    },
  ];

  it.each(cases)('$name', ({ options, active, done, trash }) => {
    const split = filterTasks(tasks, options);
    expect([ids(split.active), ids(split.done), ids(split.trash)]).toEqual([active, done, trash]);
  });
});

describe('taskSections', () => {
  it('orders pinned, active, done, trash and leaves empty ones out', () => {
    const sections = taskSections(filterTasks(tasks));
    expect(sections.map((s) => [s.key, ids(s.tasks)])).toEqual([
      ['pinned', ['pinned one']],
      ['active', ['buy milk', 'call mum']],
      ['done', ['ёлка']],
      ['trash', ['old']],
    ]);
    expect(taskSections(filterTasks([task('a')])).map((s) => s.key)).toEqual(['active']);
  });
});

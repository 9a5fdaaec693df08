// The section actions of a note's tasks over the real tasks store: Clear done, and Empty trash with
// its count first (nothing there: the yellow notice; a failed count: the failure notification).

import { describe, expect, it, vi } from 'vitest';
import { createNote } from '../../../feature/notes-crud/notesRepository';
import { DEVICE, testTasksStore } from '../../../stores/tasks-store/testKit';
import type { TasksStore } from '../../../stores/tasks-store';
import { setUpSqlHost } from '../../../test/setUpSqlHost';
import { clearNoteDone, emptyNoteTaskTrash } from './noteTasksPanelActions';

const seen = vi.hoisted(() => ({
  notices: [] as { color?: string; title?: unknown }[],
  failures: [] as string[],
  held: [] as { title: string; body: string; onConfirm: () => Promise<unknown> }[],
}));
vi.mock('@mantine/notifications', () => ({ notifications: { show: (n: { color?: string; title?: unknown }) => seen.notices.push(n) } }));
vi.mock('../../../platform/notifications', () => ({
  reportFailure: (t: (key: string) => string, _line: string, titleKey: string) => seen.failures.push(t(titleKey)),
}));
vi.mock('../../selection', () => ({
  heldConfirm: (options: { title: string; body: string; onConfirm: () => Promise<unknown> }) => seen.held.push(options),
}));

const host = setUpSqlHost({ each: true });
const t = ((key: string, options?: { count?: number }) => (options?.count === undefined ? key : `${key}:${options.count}`)) as never;

async function noteWithTasks(store: TasksStore, texts: readonly string[]) {
  const note = await createNote(host.adapter(), DEVICE, 'Trip\n', 'text');
  const tasks = [];
  for (const text of texts) tasks.push(await store.createTask({ text, noteId: note.id }));
  return { noteId: note.id, tasks };
}

describe('the section actions of a note’s tasks', () => {
  it('clears only this note’s done tasks', async () => {
    const { store } = testTasksStore(host.adapter());
    const mine = await noteWithTasks(store, ['a', 'b']);
    const other = await noteWithTasks(store, ['c']);
    await store.setTasksDone([mine.tasks[0]!.id, other.tasks[0]!.id], true);
    clearNoteDone(store, t, mine.noteId);
    await vi.waitFor(async () => expect(await store.countDeletedTasks(mine.noteId)).toBe(1));
    expect(await store.countDeletedTasks(other.noteId)).toBe(0);
    store.dispose();
  });

  it('empties the note’s task trash after a held confirmation that tells the count', async () => {
    const { store } = testTasksStore(host.adapter());
    const mine = await noteWithTasks(store, ['a', 'b', 'c']);
    const other = await noteWithTasks(store, ['d']);
    await store.softDeleteTasks([mine.tasks[0]!.id, mine.tasks[1]!.id, other.tasks[0]!.id]);
    seen.held.length = 0;
    await emptyNoteTaskTrash(store, t, mine.noteId);
    expect(seen.held.map((h) => [h.title, h.body])).toEqual([['tasks.emptyDeletedTitle', 'tasks.emptyDeletedBodyForNote:2']]);
    await seen.held[0]!.onConfirm();
    expect(await store.countDeletedTasks(mine.noteId)).toBe(0);
    expect(await store.countDeletedTasks(other.noteId)).toBe(1);
    store.dispose();
  });

  it('shows the yellow notice and asks nothing when the note’s task trash is empty', async () => {
    const { store } = testTasksStore(host.adapter());
    const mine = await noteWithTasks(store, ['a']);
    seen.held.length = 0;
    seen.notices.length = 0;
    await emptyNoteTaskTrash(store, t, mine.noteId);
    expect(seen.notices).toEqual([expect.objectContaining({ color: 'yellow', title: 'tasks.emptyDeletedAlreadyEmptyTitle' })]);
    expect(seen.held).toEqual([]);
    store.dispose();
  });

  it('reports a failed count and asks nothing', async () => {
    const { store } = testTasksStore(host.adapter());
    const failing = { ...store, countDeletedTasks: () => Promise.reject(new Error('locked')) } as TasksStore;
    seen.held.length = 0;
    seen.failures.length = 0;
    await emptyNoteTaskTrash(failing, t, 'any-note');
    expect(seen.failures).toEqual(['tasks.emptyDeletedCountFailedTitle']);
    expect(seen.held).toEqual([]);
    store.dispose();
  });
});

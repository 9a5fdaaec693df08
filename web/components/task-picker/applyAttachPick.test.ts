// Attaching through a pick, on the real host: the tasks store's writes, the notes repository's
// note creation; opening is recorded.

import { describe, expect, it } from 'vitest';
import { createNote, getNote } from '../../feature/notes-crud/notesRepository';
import { DEVICE, testTasksStore } from '../../stores/tasks-store/testKit';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { applyAttachPick, type AttachStores } from './applyAttachPick';

const host = setUpSqlHost();

function stores(): { stores: AttachStores; opened: string[]; tasks: ReturnType<typeof testTasksStore>['store'] } {
  const adapter = host.adapter();
  const tasks = testTasksStore(adapter).store;
  const opened: string[] = [];
  return {
    tasks,
    opened,
    stores: {
      tasks,
      notes: {
        createNote: (input) => createNote(adapter, DEVICE, input.content, input.contentType),
        openNote: async (id) => {
          if (id !== null) opened.push(id);
        },
      },
    },
  };
}

describe('applyAttachPick', () => {
  it('attaches one task to an existing note without opening it', async () => {
    const { stores: s, opened, tasks } = stores();
    const note = await createNote(host.adapter(), DEVICE, 'Groceries\n', 'text');
    const task = await tasks.createTask({ text: 'milk' });
    await applyAttachPick(s, [task.id], { kind: 'existing', noteId: note.id });
    await tasks.loadNoteTasks(note.id);
    expect(tasks.getState().noteTasksByNoteId[note.id]?.map((t) => t.text)).toEqual(['milk']);
    expect(opened).toEqual([]);
  });

  it('creates the note from the query for one task, attaches and opens it', async () => {
    const { stores: s, opened, tasks } = stores();
    const task = await tasks.createTask({ text: 'call the plumber' });
    await applyAttachPick(s, [task.id], { kind: 'create', query: 'House repairs' });
    expect(opened).toHaveLength(1);
    const note = await getNote(host.adapter(), opened[0]!);
    expect(note?.content).toBe('House repairs');
    await tasks.loadNoteTasks(opened[0]!);
    expect(tasks.getState().noteTasksByNoteId[opened[0]!]?.map((t) => t.id)).toEqual([task.id]);
  });

  it('attaches several tasks to a created note and leaves it closed', async () => {
    const { stores: s, opened, tasks } = stores();
    const a = await tasks.createTask({ text: 'tent' });
    const b = await tasks.createTask({ text: 'stove' });
    await applyAttachPick(s, [a.id, b.id], { kind: 'create', query: 'Camping' });
    expect(opened).toEqual([]);
    await tasks.loadTasks(null, null);
    const noteIds = new Set(
      tasks
        .getState()
        .tasks.filter((t) => t.id === a.id || t.id === b.id)
        .map((t) => t.noteId),
    );
    expect(noteIds.size).toBe(1);
    expect([...noteIds][0]).not.toBeNull();
  });
});

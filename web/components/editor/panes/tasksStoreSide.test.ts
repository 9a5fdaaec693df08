// The note panel's tasks half over the page's tasks store, on the real host: its writes show in
// the store's lists at once, and the panel sees the note's tasks outside the trash.

import { afterAll, beforeAll, expect, it } from 'vitest';
import { createNote } from '../../../feature/notes-crud/notesRepository';
import { createTasksStore } from '../../../stores/tasks-store';
import { startSqlHost, type SqlHost } from '../../../test/sqlhost';
import { tasksStoreSide } from './tasksStoreSide';

let host: SqlHost;
beforeAll(async () => {
  host = await startSqlHost();
});
afterAll(async () => {
  await host.stop();
});

it('creates, toggles and lists a note’s tasks through the store', async () => {
  const adapter = host.adapter('main');
  const store = createTasksStore(adapter, {}, 'device-a');
  const side = tasksStoreSide(store);
  const note = (await createNote(adapter, 'device-a', 'Trip\n', 'text')).id;
  await side.createTask(note, 'pack');
  await side.createTask(note, 'book');
  const before = await side.listNoteTasks(note);
  const pack = before.find((task) => task.text === 'pack')!;
  await side.toggleTask(pack.id);
  await store.softDeleteTask(before.find((task) => task.text === 'book')!.id);
  expect(await side.listNoteTasks(note)).toEqual([{ id: pack.id, text: 'pack', isDone: true }]);
  expect(store.getState().noteTasksByNoteId[note]?.map((task) => [task.text, task.isDeleted])).toEqual(
    expect.arrayContaining([
      ['pack', false],
      ['book', true],
    ]),
  );
  store.dispose();
});

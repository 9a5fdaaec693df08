// Renaming against the real host with a hand-moved clock, and changes from another window: a
// rename saves its newest text after 600 ms without a refresh, Escape drops only a text still
// waiting, and other windows' changes reach the store, deferred while a rename goes on.

import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createNote } from '../../feature/notes-crud/notesRepository';
import * as repo from '../../feature/tasks-domain';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { TASK_TEXT_DELAY_MS } from './textEdits';
import { testTasksStore, texts, type ManualTimers } from './testKit';
import type { TasksStore } from './types';

let host: SqlHost;
let store: TasksStore;
let timers: ManualTimers;
let taskId: string;

beforeEach(async () => {
  host = await startSqlHost();
  ({ store, timers } = testTasksStore(host.adapter('main')));
  taskId = (await store.createTask({ text: 'old' })).id;
  await store.loadTasks(null, null, {});
});
afterEach(async () => {
  store.dispose();
  await host.stop();
});

const other = () => host.adapter('note-other');
const shown = () => texts(store.getState().tasks);
const stored = async () => texts(await repo.listTasks(host.adapter('main')));

describe('renaming', () => {
  const cases = [
    { name: 'Enter before the delay saves the pending text', typed: ['ol', 'new'], wait: 0, end: 'flush', shown: 'new' },
    { name: 'Enter after the delay shows the saved text', typed: ['new'], wait: TASK_TEXT_DELAY_MS, end: 'flush', shown: 'new' },
    { name: 'Escape before the delay keeps the old text', typed: ['new'], wait: TASK_TEXT_DELAY_MS - 1, end: 'discard', shown: 'old' },
    { name: 'Escape after the delay keeps the saved text', typed: ['new'], wait: TASK_TEXT_DELAY_MS, end: 'discard', shown: 'new' },
  ] as const;

  it.each(cases)('$name', async ({ typed, wait, end, shown: expected }) => {
    store.beginTaskTextEdit(taskId);
    for (const text of typed) store.queueTaskText(taskId, text);
    timers.advance(wait);
    if (end === 'flush') await store.flushTaskText(taskId);
    else await store.discardTaskText(taskId);
    expect(shown()).toEqual([expected]);
    expect(await stored()).toEqual([expected]);
    expect(timers.waiting).toBe(0);
  });

  it('saves only the newest text and does not refresh the row while typing', async () => {
    store.beginTaskTextEdit(taskId);
    store.queueTaskText(taskId, 'n');
    timers.advance(TASK_TEXT_DELAY_MS - 1);
    store.queueTaskText(taskId, 'ne');
    timers.advance(TASK_TEXT_DELAY_MS - 1);
    expect(await stored()).toEqual(['old']);
    timers.advance(1);
    await expect.poll(stored).toEqual(['ne']);
    expect(shown()).toEqual(['old']);
  });
});

describe('changes from another window', () => {
  it('reach the page list and the note lists', async () => {
    const note = (await createNote(other(), 'dev-2', 'Trip\n', 'text')).id;
    await store.loadNoteTasks(note);
    await repo.createTask(other(), 'dev-2', { text: 'from elsewhere', noteId: note });
    await expect.poll(shown).toEqual(['from elsewhere', 'old']);
    await expect.poll(() => texts(store.getState().noteTasksByNoteId[note] ?? [])).toEqual(['from elsewhere']);
  });

  it('wait while a rename goes on, then refresh when it ends', async () => {
    store.beginTaskTextEdit(taskId);
    await repo.createTask(other(), 'dev-2', { text: 'from elsewhere' });
    await new Promise((resolve) => setTimeout(resolve, 200));
    expect(shown()).toEqual(['old']);
    await store.discardTaskText(taskId);
    expect(shown()).toEqual(['from elsewhere', 'old']);
  });
});

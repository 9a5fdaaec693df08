// Renaming against the real host with a hand-moved clock, and changes from another window: a
// rename saves its newest text after 600 ms without a refresh, Escape drops only a text still
// waiting, and other windows' changes reach the store, deferred while a rename goes on.

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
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

  it('keeps the stored text when the edit ends blank', async () => {
    store.beginTaskTextEdit(taskId);
    store.queueTaskText(taskId, '  ');
    timers.advance(TASK_TEXT_DELAY_MS);
    store.queueTaskText(taskId, '');
    await store.flushTaskText(taskId);
    expect(shown()).toEqual(['old']);
    expect(store.getState().error).toBeNull();
  });

  it('keeps a text whose timed save failed, and saves it when the edit ends', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const base = host.adapter('main');
    let failing = true;
    const flaky = new Proxy(base, {
      get(target, key, receiver) {
        const value = Reflect.get(target, key, receiver) as unknown;
        if (typeof value !== 'function') return value;
        const call = (value as (...args: unknown[]) => unknown).bind(target);
        if (key !== 'beginTransaction') return call;
        return (...args: unknown[]) => (failing ? Promise.reject(new Error('disk I/O error (test)')) : call(...args));
      },
    });
    const own = testTasksStore(flaky);
    await own.store.loadTasks(null, null, {});
    own.store.beginTaskTextEdit(taskId);
    own.store.queueTaskText(taskId, 'kept');
    own.timers.advance(TASK_TEXT_DELAY_MS);
    await expect.poll(() => error.mock.calls.length).toBe(1);
    failing = false;
    await own.store.flushTaskText(taskId);
    expect(texts(own.store.getState().tasks)).toEqual(['kept']);
    own.store.dispose();
    error.mockRestore();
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
    // The event has reached this page when the write answers: whatever it set going has run once the host is settled.
    await repo.createTask(other(), 'dev-2', { text: 'from elsewhere' });
    await host.settled();
    expect(shown()).toEqual(['old']);
    await store.discardTaskText(taskId);
    expect(shown()).toEqual(['from elsewhere', 'old']);
  });
});

// The task actions of menus and the bulk bar, over the real tasks store on the test host.

import { describe, expect, it, vi } from 'vitest';
import { faceOf } from '../../domain/selection';
import { testTasksStore } from '../../stores/tasks-store/testKit';
import type { TaskRecord, TasksStore } from '../../stores/tasks-store';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { taskHandlers, type TaskHandlers } from './useTaskActionHandlers';
import { taskItemState } from './taskItemState';

const shown = vi.hoisted(() => [] as { title: string }[]);
vi.mock('../../platform/notifications', () => ({
  reportFailure: (t: (key: string) => string, line: string, titleKey: string) => {
    shown.push({ title: t(titleKey) });
    return line;
  },
}));

const host = setUpSqlHost({ each: true });
const t = ((key: string) => key) as never;

/** The handlers start their writes without waiting: they are done once the host is settled. */
const settle = () => host.settled();

function handlersFor(store: TasksStore, tasks: readonly TaskRecord[], extra = {}): TaskHandlers {
  return taskHandlers(store, t, tasks, faceOf(tasks.map(taskItemState)), extra);
}

async function fresh(store: TasksStore, ids: readonly string[]): Promise<TaskRecord[]> {
  await store.loadTasks(null, null);
  const all = [...store.getState().tasks, ...store.getState().deletedTasks];
  return ids.map((id) => all.find((task) => task.id === id)!);
}

describe('task action handlers', () => {
  it('pin, done state and trash act on one task or on the whole selection, and a bulk action ends the selection', async () => {
    const { store } = testTasksStore(host.adapter());
    const a = await store.createTask({ text: 'a' });
    const b = await store.createTask({ text: 'b', isPinned: true });
    const ended = vi.fn();

    // Several: the face is "not all pinned", so Pin pins both.
    handlersFor(store, await fresh(store, [a.id, b.id]), { onBulkDone: ended }).pin!.run(null);
    await settle();
    expect((await fresh(store, [a.id, b.id])).map((task) => task.isPinned)).toEqual([true, true]);
    expect(ended).toHaveBeenCalledTimes(1);

    // One: Unpin.
    handlersFor(store, await fresh(store, [a.id])).pin!.run(null);
    await settle();
    expect((await fresh(store, [a.id]))[0]!.isPinned).toBe(false);

    // Several done, then several back to active (the face is "all done").
    handlersFor(store, await fresh(store, [a.id, b.id]), { onBulkDone: ended }).archive!.run(null);
    await settle();
    expect((await fresh(store, [a.id, b.id])).map((task) => task.isDone)).toEqual([true, true]);
    handlersFor(store, await fresh(store, [a.id, b.id]), { onBulkDone: ended }).archive!.run(null);
    await settle();
    expect((await fresh(store, [a.id, b.id])).map((task) => task.isDone)).toEqual([false, false]);

    // Several to the trash at once, then restored.
    handlersFor(store, await fresh(store, [a.id, b.id]), { onBulkDone: ended }).delete!.run(null);
    await settle();
    expect((await fresh(store, [a.id, b.id])).map((task) => task.isDeleted)).toEqual([true, true]);
    handlersFor(store, await fresh(store, [a.id, b.id]), { onBulkDone: ended }).restore!.run(null);
    await settle();
    expect((await fresh(store, [a.id, b.id])).map((task) => task.isDeleted)).toEqual([false, false]);
    expect(ended).toHaveBeenCalledTimes(5);
    store.dispose();
  });

  it('hands one task’s done state and delete to the list’s delayed commit when it has one', async () => {
    const { store } = testTasksStore(host.adapter());
    const a = await store.createTask({ text: 'a' });
    const onToggleDoneOne = vi.fn();
    const onDeleteOne = vi.fn();
    const handlers = handlersFor(store, await fresh(store, [a.id]), { onToggleDoneOne, onDeleteOne });
    handlers.archive!.run(null);
    handlers.delete!.run(null);
    await settle();
    expect(onToggleDoneOne).toHaveBeenCalledWith(expect.objectContaining({ id: a.id }));
    expect(onDeleteOne).toHaveBeenCalledWith(expect.objectContaining({ id: a.id }));
    expect(await fresh(store, [a.id])).toEqual([expect.objectContaining({ isDone: false, isDeleted: false })]);
    store.dispose();
  });

  it('moves a pinned task one step in the pinned order, and not past the ends', async () => {
    const { store } = testTasksStore(host.adapter());
    const p1 = await store.createTask({ text: 'p1', isPinned: true });
    const p2 = await store.createTask({ text: 'p2', isPinned: true });
    const p3 = await store.createTask({ text: 'p3', isPinned: true });
    const order = [p1.id, p2.id, p3.id];
    const first = handlersFor(store, await fresh(store, [p1.id]), { pinnedOrder: order });
    expect(first.moveUp!.disabled).toBe(true);
    expect(first.moveDown!.disabled).toBe(false);
    handlersFor(store, await fresh(store, [p3.id]), { pinnedOrder: order }).moveUp!.run(null);
    await settle();
    await store.loadTasks(null, null);
    expect(store.getState().tasks.map((task) => task.text)).toEqual(['p1', 'p3', 'p2']);
    expect(handlersFor(store, await fresh(store, [p1.id])).moveUp).toBeUndefined();
    store.dispose();
  });

  it.each([
    ['done state', 'archive', 'setTasksDone', 'tasks.setDoneFailedTitle'],
    ['move to the trash', 'delete', 'softDeleteTasks', 'tasks.trashFailedTitle'],
  ] as const)(
    'shows the failure notification when the bulk %s fails, and still ends the selection',
    async (_case, action, write, title) => {
      const { store } = testTasksStore(host.adapter());
      const a = await store.createTask({ text: 'a' });
      const b = await store.createTask({ text: 'b' });
      const failing = { ...store, [write]: () => Promise.reject(new Error('disk full')) } as TasksStore;
      const ended = vi.fn();
      shown.length = 0;
      handlersFor(failing, await fresh(store, [a.id, b.id]), { onBulkDone: ended })[action]!.run(null);
      await settle();
      expect(shown).toEqual([{ title }]);
      expect(ended).toHaveBeenCalledTimes(1);
      store.dispose();
    },
  );
});

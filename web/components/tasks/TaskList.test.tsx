// @vitest-environment jsdom
// Task rows against the real SQL host: the delayed done and delete clicks (a second click undoes
// the first, a failed commit is shown, an unmounted list commits what waits), Escape on the page
// cancelling what waits, and renames whose field was emptied never writing a blank task.

import { act, cleanup, render, type RenderResult } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import { notificationsStore } from '@mantine/notifications';
import { useCallback, useMemo } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import * as repo from '../../feature/tasks-domain';
import { createTagsStore, TagsStoreProvider } from '../../stores/tags-store';
import {
  TASK_PENDING_DELAY_MS,
  TasksStoreProvider,
  useTaskPending,
  useTasksStore,
  type TaskRecord,
  type TasksStore,
} from '../../stores/tasks-store';
import { ManualTimers, testTasksStore } from '../../stores/tasks-store/testKit';
import { TASK_TEXT_DELAY_MS } from '../../stores/tasks-store';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { installMantineTestShims } from '../kit/mantineTestShims';
import { beginTaskDelete, beginTaskDone } from './delayedActions';
import { TaskList } from './TaskList';
import type { TaskRowHandlers } from './types';
import { useTaskPageEscape } from './useTaskPageEscape';

let host: SqlHost;
let store: TasksStore;
let storeTimers: ManualTimers;
let pendingTimers: ManualTimers;
let view: RenderResult;

beforeAll(installMantineTestShims);

beforeEach(async () => {
  host = await startSqlHost();
  ({ store, timers: storeTimers } = testTasksStore(host.adapter('main')));
  pendingTimers = new ManualTimers();
});

afterEach(async () => {
  cleanup();
  store.dispose();
  await host.stop();
  vi.restoreAllMocks();
  notificationsStore.setState({ ...notificationsStore.getState(), notifications: [], queue: [] });
});

const NONE: readonly TaskRecord[] = [];

/** A list of the page's live tasks with the delayed clicks of a real list and the page's Escape. */
function Harness({ failDone = false }: { failDone?: boolean }) {
  const tasks = useTasksStore(useCallback((s) => s.tasks, []));
  const pending = useTaskPending(pendingTimers);
  useTaskPageEscape({
    active: true,
    selectionMode: false,
    pendingCount: pending.pending.size,
    cancelPending: pending.cancelAll,
    closeTopLayer: () => false,
    filterPanelOpen: false,
  });
  const handlers = useMemo<TaskRowHandlers>(
    () => ({
      toggleDone: (task) =>
        failDone ? pending.begin('done', task.id, () => Promise.reject(new Error('disk full'))) : beginTaskDone(pending, store, task),
      delete: (task) => beginTaskDelete(pending, store, task),
    }),
    [pending, failDone],
  );
  return (
    <TaskList
      tasks={tasks.length > 0 ? tasks : NONE}
      category="active"
      handlers={handlers}
      pending={pending.pending}
      create={{ onCreate: (text) => store.createTask({ text }) }}
    />
  );
}

/** Waits until every request of the page has its answer, and renders what the answers changed. */
async function settle(): Promise<void> {
  await act(() => host.settled());
}

/** Waits (real time) until `ready` holds, letting the host answer. */
async function until(ready: () => boolean | Promise<boolean>, what: string): Promise<void> {
  for (let i = 0; i < 1000; i += 1) {
    if (await ready()) return;
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 10));
    });
  }
  throw new Error(`never happened: ${what}`);
}

async function mount(texts: readonly string[], props: { failDone?: boolean } = {}): Promise<void> {
  for (const text of texts) await store.createTask({ text });
  await store.loadTasks(null, null, {});
  const tags = createTagsStore(host.adapter('main'), 'device-tasks-test');
  view = render(
    <MantineProvider>
      <TasksStoreProvider store={store}>
        <TagsStoreProvider store={tags}>
          <Harness {...props} />
        </TagsStoreProvider>
      </TasksStoreProvider>
    </MantineProvider>,
  );
  await settle();
}

const row = (text: string) =>
  [...view.container.querySelectorAll<HTMLElement>('[data-task-id]')].find(
    (el) => el.querySelector('[data-task-text]')?.textContent === text,
  ) ?? null;
const shownTexts = () => [...view.container.querySelectorAll('[data-task-text]')].map((el) => el.textContent);
const stored = async () => repo.listTasks(host.adapter('main'), { includeDeleted: true });
const storedText = async (id: string) => (await stored()).find((task) => task.id === id);
const idOf = (text: string) => row(text)!.getAttribute('data-task-id')!;

function click(element: Element | null): void {
  if (element === null) throw new Error('nothing to click');
  act(() => (element as HTMLElement).click());
}

function key(target: Element, keyName: string): void {
  act(() => {
    target.dispatchEvent(new KeyboardEvent('keydown', { key: keyName, bubbles: true, cancelable: true }));
  });
}

/** Types into the focused rename field the way React sees it. */
function typeInto(input: HTMLInputElement, value: string): void {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  act(() => {
    setter.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

/** Points at the row, which builds its action buttons, and answers the one asked for. */
function action(rowElement: HTMLElement, testId: string): Element | null {
  act(() => {
    rowElement.dispatchEvent(new MouseEvent('mouseover', { bubbles: true, relatedTarget: document.body }));
  });
  return rowElement.querySelector(`[data-testid="${testId}"]`);
}

function openRename(text: string): HTMLInputElement {
  click(action(row(text)!, 'task-rename'));
  const input = view.container.querySelector<HTMLInputElement>('[data-task-rename]');
  if (input === null) throw new Error('no rename field');
  return input;
}

const advancePending = async (ms: number) => {
  act(() => pendingTimers.advance(ms));
  await settle();
};

describe('delayed done and delete', () => {
  it('shows the click as pending, then commits it after the delay', async () => {
    await mount(['Buy milk']);
    const id = idOf('Buy milk');
    click(row('Buy milk')!.querySelector('[data-task-done-toggle]'));
    expect(row('Buy milk')!.classList.contains('taskRowPending')).toBe(true);
    expect(row('Buy milk')!.querySelector('[data-pending]')?.getAttribute('data-pending')).toBe('done');
    expect((await storedText(id))!.isDone).toBe(false);
    await advancePending(TASK_PENDING_DELAY_MS);
    await until(async () => (await storedText(id))!.isDone, 'the done state is stored');
    expect(row('Buy milk')?.classList.contains('taskRowPending')).toBe(false);
  });

  const undone = [
    { name: 'a second done click', kind: 'done', again: (el: HTMLElement) => click(el.querySelector('[data-task-done-toggle]')) },
    { name: 'a second delete click', kind: 'delete', again: (el: HTMLElement) => click(action(el, 'task-delete')) },
    { name: 'Escape on the page', kind: 'done', again: () => key(document.body, 'Escape') },
  ] as const;

  it.each(undone)('$name leaves the task unchanged', async ({ kind, again }) => {
    await mount(['Call mom']);
    const id = idOf('Call mom');
    click(kind === 'done' ? row('Call mom')!.querySelector('[data-task-done-toggle]') : action(row('Call mom')!, 'task-delete'));
    again(row('Call mom')!);
    expect(row('Call mom')!.classList.contains('taskRowPending')).toBe(false);
    await advancePending(TASK_PENDING_DELAY_MS * 2);
    const task = await storedText(id);
    expect({ isDone: task!.isDone, isDeleted: task!.isDeleted }).toEqual({ isDone: false, isDeleted: false });
  });

  it('commits what waits when the list goes away', async () => {
    await mount(['Water plants']);
    const id = idOf('Water plants');
    click(action(row('Water plants')!, 'task-delete'));
    view.rerender(<MantineProvider>{null}</MantineProvider>);
    await until(async () => (await storedText(id))!.isDeleted, 'the task is in the trash');
  });

  it('shows the red failure notification when the commit fails', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await mount(['Pay rent'], { failDone: true });
    click(row('Pay rent')!.querySelector('[data-task-done-toggle]'));
    await advancePending(TASK_PENDING_DELAY_MS);
    await until(() => notificationsStore.getState().notifications.length > 0, 'a notification');
    const shown = notificationsStore.getState().notifications[0]!;
    expect(shown.color).toBe('red');
    expect(error).toHaveBeenCalledWith('useTaskPending: commit failed:', expect.any(Error));
    expect(error).toHaveBeenCalledWith('[tasks] failed to set the done state of the tasks', expect.any(Error));
  });
});

describe('a rename whose field was emptied', () => {
  it('Enter keeps the previous text, even after a timed save of a text typed on the way', async () => {
    await mount(['Buy milk']);
    const id = idOf('Buy milk');
    const input = openRename('Buy milk');
    typeInto(input, 'Buy');
    act(() => storeTimers.advance(TASK_TEXT_DELAY_MS));
    await until(async () => (await storedText(id))!.text === 'Buy', 'the typed text is saved');
    typeInto(input, '');
    key(input, 'Enter');
    await until(async () => (await storedText(id))!.text === 'Buy milk', 'the previous text is back');
    await until(() => shownTexts().includes('Buy milk'), 'the row shows the previous text');
    expect(document.activeElement?.hasAttribute('data-task-create-input')).toBe(true);
  });

  it('Backspace trashes the task without writing a blank text, and opens the field of the task above', async () => {
    await mount(['first', 'second']);
    // Newest first: "second" is listed above "first".
    const id = idOf('first');
    const input = openRename('first');
    typeInto(input, '');
    act(() => storeTimers.advance(TASK_TEXT_DELAY_MS));
    key(input, 'Backspace');
    await until(async () => (await storedText(id))!.isDeleted, 'the task is in the trash');
    expect((await storedText(id))!.text).toBe('first');
    await store.restoreTask(id);
    expect((await storedText(id))!.text).toBe('first');
    await until(() => view.container.querySelector<HTMLInputElement>('[data-task-rename]')?.value === 'second', 'the field above opens');
  });

  it('Backspace on the only live task keeps it with its text and focuses the create field', async () => {
    await mount(['alone']);
    const id = idOf('alone');
    const input = openRename('alone');
    typeInto(input, '');
    key(input, 'Backspace');
    await until(() => document.activeElement?.hasAttribute('data-task-create-input') === true, 'the create field has the focus');
    await settle();
    const task = await storedText(id);
    expect({ text: task!.text, isDeleted: task!.isDeleted }).toEqual({ text: 'alone', isDeleted: false });
    expect(shownTexts()).toEqual(['alone']);
  });
});

describe('row actions', () => {
  const buttons = (el: HTMLElement) =>
    [...el.querySelectorAll('[data-task-actions] [data-testid]')].map((b) => b.getAttribute('data-testid'));
  const room = (el: HTMLElement) => el.querySelector<HTMLElement>('[data-task-actions]')!.style.getPropertyValue('--task-row-actions');

  it('are built while the row is pointed at or holds the focus, keeping their room meanwhile', async () => {
    await mount(['Call mom', 'Buy milk']);
    const callMom = row('Call mom')!;
    expect(view.container.querySelectorAll('[data-task-actions] button')).toHaveLength(0);
    expect(room(callMom)).toBe('2');

    expect(action(callMom, 'task-delete')).not.toBeNull();
    expect(buttons(callMom)).toEqual(['task-rename', 'task-delete']);
    expect(room(callMom)).toBe('2');
    expect(buttons(row('Buy milk')!)).toEqual([]);
    act(() => {
      callMom.dispatchEvent(new MouseEvent('mouseout', { bubbles: true, relatedTarget: document.body }));
    });
    expect(buttons(callMom)).toEqual([]);

    // Keyboard: the focus on the done indicator builds them, so Tab reaches them next.
    act(() => callMom.querySelector<HTMLElement>('[data-task-done-toggle]')!.focus());
    expect(buttons(callMom)).toEqual(['task-rename', 'task-delete']);
    act(() => callMom.querySelector<HTMLElement>('[data-testid="task-rename"]')!.focus());
    expect(buttons(callMom)).toEqual(['task-rename', 'task-delete']);
    act(() => view.container.querySelector<HTMLElement>('[data-task-create-input]')!.focus());
    expect(buttons(callMom)).toEqual([]);
  });
});

// Renaming a task while the user types: each change restarts the task's 600 ms timer, a fired
// timer saves the newest text without a refresh (the row does not jump), and ending the edit
// saves what waits and refreshes. Changes from elsewhere wait until no edit is going on.

import { updateTaskText } from '../../feature/tasks-domain';
import { isBusy, type TasksCore } from './core';
import { refreshAll } from './loading';
import { flushRegisteredTaskPending } from './taskPending';

export const TASK_TEXT_DELAY_MS = 600;

function startSave(core: TasksCore, id: string, text: string): Promise<void> {
  const previous = core.savesInFlight.get(id) ?? Promise.resolve();
  const save = previous
    .then(() => updateTaskText(core.adapter, core.deviceId, id, text))
    .then(() => {
      core.savedUnrefreshed.add(id);
    })
    .finally(() => {
      if (core.savesInFlight.get(id) === save) core.savesInFlight.delete(id);
    });
  core.savesInFlight.set(id, save);
  return save;
}

/** No rename starts while a done or delete click of any list still waits. */
export function beginTaskTextEdit(core: TasksCore, id: string): void {
  flushRegisteredTaskPending();
  core.editing.add(id);
}

/** A task's text is never blank: a blank edit keeps the stored text (the repository refuses it). */
const savable = (text: string) => text.trim() !== '';

export function queueTaskText(core: TasksCore, id: string, text: string): void {
  const waiting = core.pendingTexts.get(id);
  if (waiting !== undefined) core.timers.clear(waiting.timer);
  const timer = core.timers.set(() => {
    core.pendingTexts.delete(id);
    if (!savable(text)) return;
    startSave(core, id, text).catch((err: unknown) => {
      console.error('[tasks] failed to save the task text', err);
      // Kept for the end of the edit, which tries again, unless a newer text waits already.
      if (!core.pendingTexts.has(id)) core.pendingTexts.set(id, { text, timer: null });
    });
  }, TASK_TEXT_DELAY_MS);
  core.pendingTexts.set(id, { text, timer });
}

/** Refreshes when the task had a save not yet shown, or a refresh waits, and nothing else is busy. */
async function refreshAfterEdit(core: TasksCore, id: string): Promise<void> {
  await core.savesInFlight.get(id)?.catch(() => {});
  const hadSave = core.savedUnrefreshed.delete(id);
  if ((hadSave || core.refreshDeferred) && !isBusy(core)) await refreshAll(core);
}

export async function flushTaskText(core: TasksCore, id: string): Promise<void> {
  core.editing.delete(id);
  const waiting = core.pendingTexts.get(id);
  if (waiting === undefined) {
    await refreshAfterEdit(core, id);
    return;
  }
  core.timers.clear(waiting.timer);
  core.pendingTexts.delete(id);
  if (savable(waiting.text)) await startSave(core, id, waiting.text);
  else await core.savesInFlight.get(id)?.catch(() => {});
  core.savedUnrefreshed.delete(id);
  await refreshAll(core);
}

export async function discardTaskText(core: TasksCore, id: string): Promise<void> {
  core.editing.delete(id);
  const waiting = core.pendingTexts.get(id);
  if (waiting !== undefined) {
    core.timers.clear(waiting.timer);
    core.pendingTexts.delete(id);
  }
  try {
    await refreshAfterEdit(core, id);
  } catch (err) {
    console.error('[tasks] failed to refresh after a discarded rename', err);
  }
}

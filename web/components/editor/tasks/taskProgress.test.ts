import { expect, it } from 'vitest';
import { taskProgress } from './taskProgress';

const task = (isDone: boolean, isDeleted = false) => ({ isDone, isDeleted });

it.each([
  ['no tasks', [], 0],
  ['only trashed tasks', [task(true, true)], 0],
  ['none done', [task(false), task(false)], 0],
  ['one of three, rounded', [task(true), task(false), task(false)], 33],
  ['two of three, rounded up', [task(true), task(true), task(false)], 67],
  ['all done', [task(true), task(true)], 100],
  ['trashed tasks count for nothing', [task(true), task(false, true), task(false, true)], 100],
])('%s', (_case, tasks, expected) => {
  expect(taskProgress(tasks)).toBe(expected);
});

import { describe, expect, it } from 'vitest';
import { editorSegments, truncatedSegments } from './editorSegments';
import { taskProgress } from './TasksPane';

const shape = (list: ReturnType<typeof editorSegments>) =>
  list.map((s) => `${s.segment}${s.disabled ? '-off' : ''}${s.muted ? '-muted' : ''}`);

describe('panel views', () => {
  it('disables empty link views and mutes or disables the tasks view', () => {
    const base = { backlinks: 0, outgoing: 2, tasks: 0, tasksEnabled: true, trashed: false };
    expect(shape(editorSegments(base))).toEqual(['backlinks-off', 'editor', 'tasks-muted', 'outgoing']);
    expect(shape(editorSegments({ ...base, trashed: true }))).toEqual(['backlinks-off', 'editor', 'tasks-off-muted', 'outgoing']);
    expect(shape(editorSegments({ ...base, trashed: true, tasks: 1 }))).toEqual(['backlinks-off', 'editor', 'tasks', 'outgoing']);
    expect(shape(editorSegments({ ...base, tasksEnabled: false, backlinks: 1 }))).toEqual(['backlinks', 'editor', 'outgoing']);
    expect(editorSegments(base)[0]?.labelKey).toBe('editor.noBacklinks');
  });

  it('keeps the editor and tasks views when truncated', () => {
    const all = editorSegments({ backlinks: 1, outgoing: 1, tasks: 1, tasksEnabled: true, trashed: false });
    expect(truncatedSegments(all).map((s) => s.segment)).toEqual(['editor', 'tasks']);
  });

  it.each([
    [[], 0],
    [[true], 100],
    [[true, false, false], 33],
    [[true, true, false], 67],
  ])('progress of %j is %i', (done, expected) => {
    expect(taskProgress(done.map((isDone, i) => ({ id: String(i), text: 't', isDone })))).toBe(expected);
  });
});

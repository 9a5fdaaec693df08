// The canvas's editing rules: the key order, the layout-independent letter, text fields, the undo
// stack and its entries (run against real drawing drafts), and the touch wheel guard.

import { describe, expect, it, vi } from 'vitest';
import { addDraftAnnotation, newCaptureDraft, removeDraftAnnotation, updateDraftAnnotation, type DrawingDraft } from '../drawings/drafts';
import type { AnnotationStyle } from '../drawings/annotations';
import {
  addedEntry,
  canvasKeyAction,
  commitTextField,
  createLiveGestureStore,
  createUndoStack,
  deletedEntry,
  geometryEntry,
  shortcutLetter,
  textEntry,
  textFieldBox,
  wheelGuardHolds,
  type AnnotationEdits,
  type CanvasKeyAction,
  type CanvasKeyState,
  type KeyPress,
  type TextEditorState,
} from './index';

describe('shortcut letter', () => {
  it.each<[string, string, string | null]>([
    ['z', 'KeyZ', 'z'],
    ['Z', 'KeyZ', 'z'],
    ['я', 'KeyZ', 'z'],
    ['Я', 'KeyZ', 'z'],
    ['ы', 'KeyS', 's'],
    ['7', 'Digit7', '7'],
    ['&', 'Digit7', '7'],
    ['"', 'Digit2', '2'],
    ['z', 'KeyY', 'z'],
    [';', 'KeyZ', null],
    ['Escape', 'Escape', null],
    ['Dead', 'KeyC', 'c'],
    ['F1', 'F1', null],
  ])('key %j on %s gives %j', (key, code, letter) => {
    expect(shortcutLetter({ key, code })).toBe(letter);
  });
});

describe('key order', () => {
  const press = (key: string, code: string, mods: Partial<KeyPress> = {}): KeyPress => ({
    key,
    code,
    ctrlKey: false,
    metaKey: false,
    shiftKey: false,
    ...mods,
  });
  // The state columns: [selection, tool is select, gesture running, host can close].
  type State = readonly [boolean, boolean, boolean, boolean];
  const state = ([hasSelection, toolIsSelect, gestureRunning, canClose]: State): CanvasKeyState => ({
    hasSelection,
    toolIsSelect,
    gestureRunning,
    canClose,
  });
  it.each<[string, KeyPress, State, CanvasKeyAction | null]>([
    ['Escape with a selection deselects', press('Escape', 'Escape'), [true, false, false, false], 'deselect'],
    ['Escape with a selection during a move deselects', press('Escape', 'Escape'), [true, true, true, true], 'deselect'],
    ['Escape with a drawing tool picks select', press('Escape', 'Escape'), [false, false, false, false], 'select-tool'],
    ['Escape while drawing picks select', press('Escape', 'Escape'), [false, false, true, true], 'select-tool'],
    ['Escape with select and a gesture running ends it', press('Escape', 'Escape'), [false, true, true, true], 'end-gesture'],
    ['Escape with select, nothing selected and something to close closes', press('Escape', 'Escape'), [false, true, false, true], 'close'],
    ['Escape with nothing to cancel is not ours', press('Escape', 'Escape'), [false, true, false, false], null],
    ['Delete with a selection', press('Delete', 'Delete'), [true, true, false, false], 'delete'],
    ['Backspace with a selection', press('Backspace', 'Backspace'), [true, false, false, false], 'delete'],
    ['Delete without a selection is not ours', press('Delete', 'Delete'), [false, true, false, true], null],
    ['Ctrl+Z undoes', press('z', 'KeyZ', { ctrlKey: true }), [false, true, false, false], 'undo'],
    ['Ctrl+Я on a Russian layout undoes', press('я', 'KeyZ', { ctrlKey: true }), [true, true, false, false], 'undo'],
    ['Ctrl+Shift+Z redoes', press('Z', 'KeyZ', { ctrlKey: true, shiftKey: true }), [false, true, false, false], 'redo'],
    ['Cmd+Y redoes', press('y', 'KeyY', { metaKey: true }), [false, true, false, false], 'redo'],
    ['Ctrl+S saves', press('s', 'KeyS', { ctrlKey: true }), [false, true, false, false], 'save'],
    ['Ctrl+С on a Russian layout copies', press('с', 'KeyC', { ctrlKey: true }), [false, true, false, false], 'copy'],
    ['a plain z is not ours', press('z', 'KeyZ'), [false, true, false, true], null],
    ['Ctrl+A is not ours', press('a', 'KeyA', { ctrlKey: true }), [false, true, false, true], null],
  ])('%s', (_name, event, columns, action) => {
    expect(canvasKeyAction(event, state(columns))).toBe(action);
  });

  it('takes Escape twice from the arrow tool to a close, and a third goes on', () => {
    const escape = press('Escape', 'Escape');
    expect(canvasKeyAction(escape, state([false, false, false, true]))).toBe('select-tool');
    expect(canvasKeyAction(escape, state([false, true, false, true]))).toBe('close');
    // Closed (a full screen ended): the canvas has nothing left to cancel.
    expect(canvasKeyAction(escape, state([false, true, false, false]))).toBeNull();
  });
});

describe('text fields', () => {
  const style: AnnotationStyle = { colorToken: 'coral', strokeWidth: 8, halo: true, fontSize: 40 };
  const field = (value: string, isNew: boolean): TextEditorState => ({ id: 't-1', isNew, x: 220, y: 48, value, style });

  it.each<[string, TextEditorState, string | null, object]>([
    [
      'a new field stores the trimmed text',
      field('  hello  ', true),
      null,
      { kind: 'add', id: 't-1', x: 220, y: 48, style, text: 'hello' },
    ],
    ['a new blank field adds nothing', field(' \n ', true), null, { kind: 'none' }],
    ['an emptied existing field keeps the old text', field('   ', false), 'old', { kind: 'none' }],
    ['an unchanged existing field changes nothing', field(' old ', false), 'old', { kind: 'none' }],
    [
      'a changed existing field updates the text',
      field('new\ntext ', false),
      'old',
      { kind: 'update', id: 't-1', oldText: 'old', text: 'new\ntext' },
    ],
    ['a field over a text that was null', field('x', false), null, { kind: 'update', id: 't-1', oldText: null, text: 'x' }],
  ])('%s', (_name, state, stored, result) => {
    expect(commitTextField(state, stored)).toEqual(result);
  });

  it.each<[string, number, number, number, string, { width: number; height: number }]>([
    ['an empty field is six letters wide and one line high', 0, 0, 20, '', { width: 120, height: 40 }],
    ['grows with its longest line', 0, 0, 20, 'a'.repeat(20) + '\nb', { width: 268, height: 66 }],
    ['stops at the right and bottom edges', 900, 560, 20, 'a'.repeat(50) + '\n\n\n', { width: 96, height: 36 }],
    ['keeps three letters and 1.8 lines near the edge', 990, 595, 20, 'abc', { width: 60, height: 36 }],
  ])('%s', (_name, x, y, s, value, box) => {
    const result = textFieldBox(1000, 600, x, y, s, value);
    expect(result.width).toBeCloseTo(box.width, 6);
    expect(result.height).toBeCloseTo(box.height, 6);
  });
});

describe('undo stack', () => {
  const recorder = () => {
    const log: string[] = [];
    const command = (name: string) => ({ undo: () => log.push(`undo ${name}`), redo: () => log.push(`redo ${name}`) });
    return { log, command };
  };

  it('undoes and redoes newest first without running a push', () => {
    const { log, command } = recorder();
    const stack = createUndoStack();
    expect([stack.canUndo, stack.canRedo]).toEqual([false, false]);
    stack.undo();
    stack.redo();
    stack.push(command('a'));
    stack.push(command('b'));
    expect(log).toEqual([]);
    stack.undo();
    stack.undo();
    stack.undo();
    expect([stack.canUndo, stack.canRedo]).toEqual([false, true]);
    stack.redo();
    expect(log).toEqual(['undo b', 'undo a', 'redo a']);
    expect([stack.canUndo, stack.canRedo]).toEqual([true, true]);
  });

  it('drops the redo list on a push and everything on clear', () => {
    const { log, command } = recorder();
    const stack = createUndoStack();
    stack.push(command('a'));
    stack.undo();
    stack.push(command('b'));
    expect(stack.canRedo).toBe(false);
    stack.redo();
    expect(log).toEqual(['undo a']);
    stack.clear();
    expect([stack.canUndo, stack.canRedo]).toEqual([false, false]);
  });

  it('forgets the first change after 201 pushes', () => {
    const { log, command } = recorder();
    const stack = createUndoStack();
    for (let i = 1; i <= 201; i++) stack.push(command(String(i)));
    while (stack.canUndo) stack.undo();
    expect(log).toHaveLength(200);
    expect(log.at(-1)).toBe('undo 2');
    while (stack.canRedo) stack.redo();
    expect(log).toHaveLength(400);
  });
});

describe('undo entries on a real draft', () => {
  const style: AnnotationStyle = { colorToken: 'ink-dark', strokeWidth: 4, halo: true };

  function host() {
    let draft: DrawingDraft = newCaptureDraft({ region: { x: 0, y: 0, width: 400, height: 300 }, deviceId: 'dev', now: 1 });
    const edits: AnnotationEdits = {
      add: (id, input) => (draft = addDraftAnnotation(draft, id, input, 2)),
      update: (id, change) => (draft = updateDraftAnnotation(draft, id, change, 3)),
      tombstone: (id) => (draft = removeDraftAnnotation(draft, id)),
    };
    return { edits: () => edits, draft: () => draft };
  }

  it('takes an added shape away and brings it back with the same id', () => {
    const h = host();
    const input = { type: 'rect' as const, geometry: { kind: 'rect' as const, x: 1, y: 2, w: 3, h: 4 }, style, z: 0 };
    h.edits().add('r-1', input);
    const entry = addedEntry(h.edits, 'r-1', input);
    entry.undo();
    expect(h.draft().annotations).toEqual([]);
    entry.redo();
    expect(h.draft().annotations.map((a) => [a.id, a.geometry, a.z])).toEqual([['r-1', input.geometry, 0]]);
  });

  it('restores a deleted text with its text, style and place in the stack', () => {
    const h = host();
    h.edits().add('a', { type: 'rect', geometry: { kind: 'rect', x: 0, y: 0, w: 5, h: 5 }, style, z: 0 });
    h.edits().add('t', { type: 'text', geometry: { kind: 'text', x: 9, y: 9 }, style: { ...style, fontSize: 30 }, text: 'hi', z: 1 });
    h.edits().add('b', { type: 'line', geometry: { kind: 'line', x1: 0, y1: 0, x2: 5, y2: 5 }, style, z: 2 });
    const removed = h.draft().annotations[1]!;
    h.edits().tombstone('t');
    const entry = deletedEntry(h.edits, removed);
    entry.undo();
    expect(h.draft().annotations.map((a) => [a.id, a.text])).toEqual([
      ['a', null],
      ['t', 'hi'],
      ['b', null],
    ]);
    expect(h.draft().annotations[1]!.style).toEqual({ ...style, fontSize: 30 });
    entry.redo();
    expect(h.draft().annotations.map((a) => a.id)).toEqual(['a', 'b']);
  });

  it('moves geometry and text back and forth', () => {
    const h = host();
    const origin = { kind: 'rect' as const, x: 0, y: 0, w: 5, h: 5 };
    const moved = { kind: 'rect' as const, x: 10, y: 0, w: 5, h: 5 };
    h.edits().add('a', { type: 'rect', geometry: moved, style, z: 0 });
    h.edits().add('t', { type: 'text', geometry: { kind: 'text', x: 0, y: 0 }, style, text: 'new', z: 1 });
    const move = geometryEntry(h.edits, 'a', origin, moved);
    const edit = textEntry(h.edits, 't', 'old', 'new');
    move.undo();
    edit.undo();
    expect(h.draft().annotations.map((a) => [a.geometry, a.text])).toEqual([
      [origin, null],
      [{ kind: 'text', x: 0, y: 0 }, 'old'],
    ]);
    move.redo();
    edit.redo();
    expect(h.draft().annotations.map((a) => [a.geometry, a.text])).toEqual([
      [moved, null],
      [{ kind: 'text', x: 0, y: 0 }, 'new'],
    ]);
  });

  it('calls the callbacks the host has when it runs, not when it was made', () => {
    const first = vi.fn();
    const second = vi.fn();
    let current = first;
    const entry = addedEntry(() => ({ add: vi.fn(), update: vi.fn(), tombstone: current }), 'x', {
      type: 'rect',
      geometry: { kind: 'rect', x: 0, y: 0, w: 2, h: 2 },
      style,
      z: 0,
    });
    current = second;
    entry.undo();
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledWith('x');
  });
});

describe('touch wheel guard', () => {
  const now = 10_000;
  it.each<[string, number, number | null, number | null, boolean, number | null, boolean]>([
    ['a touch is down during the gesture', 1, now - 50, null, true, null, true],
    ['a touch ended 250 ms ago, gesture running', 0, now - 900, now - 250, true, null, true],
    ['a touch ended 251 ms ago', 0, now - 900, now - 251, true, null, false],
    ['no touch at all (a mouse)', 0, null, null, true, null, false],
    ['after the gesture: the touch began before it ended', 0, now - 500, now - 100, false, now - 120, true],
    ['after the gesture: a new touch began since', 1, now - 20, null, false, now - 120, false],
    ['after a gesture that never ended', 1, now - 20, null, false, null, false],
  ])('%s', (_name, activeTouches, lastTouchStartAt, lastTouchEndAt, running, endedAt, holds) => {
    expect(wheelGuardHolds(now, { activeTouches, lastTouchStartAt, lastTouchEndAt }, { running, endedAt })).toBe(holds);
  });
});

describe('live gesture store', () => {
  it('tells its subscribers once per publish, and only after a change', () => {
    const store = createLiveGestureStore();
    const listener = vi.fn();
    const stop = store.subscribe(listener);
    const gesture = { op: { kind: 'draw-freehand' as const, points: [] }, pointerId: 1, live: null, previewStyle: null };
    store.set(gesture);
    expect([store.get(), store.peek()]).toEqual([null, gesture]);
    store.publish();
    store.publish();
    expect(listener).toHaveBeenCalledTimes(1);
    expect(store.get()).toBe(gesture);
    stop();
    store.set(null);
    store.publish();
    expect(listener).toHaveBeenCalledTimes(1);
  });
});

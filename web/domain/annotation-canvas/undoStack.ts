// The undo and redo lists of one host. A pushed command has already been applied; undo runs its
// undo action and moves it to the redo list, redo the other way round. The two lists together
// never hold more than the depth: the oldest undo entry goes first.

import { UNDO_DEPTH, type UndoCommand } from './types';

export interface UndoStack {
  push(command: UndoCommand): void;
  undo(): void;
  redo(): void;
  clear(): void;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
}

export function createUndoStack(depth: number = UNDO_DEPTH): UndoStack {
  let done: UndoCommand[] = [];
  let undone: UndoCommand[] = [];
  return {
    push(command) {
      done.push(command);
      if (done.length > depth) done = done.slice(done.length - depth);
      undone = [];
    },
    undo() {
      const command = done.pop();
      if (command === undefined) return;
      command.undo();
      undone.push(command);
    },
    redo() {
      const command = undone.pop();
      if (command === undefined) return;
      command.redo();
      done.push(command);
    },
    clear() {
      done = [];
      undone = [];
    },
    get canUndo() {
      return done.length > 0;
    },
    get canRedo() {
      return undone.length > 0;
    },
  };
}

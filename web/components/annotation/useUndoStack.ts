import { useCallback, useMemo, useRef, useState } from 'react';
import { createUndoStack, type UndoCommand } from '../../domain/annotation-canvas';

export interface UndoStackHandle {
  /** Records a change that has already been made; empties the redo list. */
  readonly push: (command: UndoCommand) => void;
  readonly undo: () => void;
  readonly redo: () => void;
  readonly clear: () => void;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
}

/** One undo stack for the life of the calling component, 200 entries deep. */
export function useUndoStack(): UndoStackHandle {
  const stackRef = useRef<ReturnType<typeof createUndoStack> | null>(null);
  stackRef.current ??= createUndoStack();
  const stack = stackRef.current;
  const [flags, setFlags] = useState({ canUndo: false, canRedo: false });
  const sync = useCallback(() => {
    setFlags((old) =>
      old.canUndo === stack.canUndo && old.canRedo === stack.canRedo ? old : { canUndo: stack.canUndo, canRedo: stack.canRedo },
    );
  }, [stack]);
  const push = useCallback(
    (command: UndoCommand) => {
      stack.push(command);
      sync();
    },
    [stack, sync],
  );
  const undo = useCallback(() => {
    stack.undo();
    sync();
  }, [stack, sync]);
  const redo = useCallback(() => {
    stack.redo();
    sync();
  }, [stack, sync]);
  const clear = useCallback(() => {
    stack.clear();
    sync();
  }, [stack, sync]);
  return useMemo(() => ({ push, undo, redo, clear, ...flags }), [push, undo, redo, clear, flags]);
}

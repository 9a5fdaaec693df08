import { useEffect, type RefObject } from 'react';
import { canvasKeyAction, deletedEntry, type EditsSource, type LiveGestureStore } from '../../domain/annotation-canvas';
import type { AnnotationCanvasProps } from './AnnotationCanvasProps';

/** Keys typed into a field, an editable element or a dialog or menu are not the canvas's. */
function isForeignTarget(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  return target.closest('input, textarea, [contenteditable]:not([contenteditable="false"]), [data-portal="true"]') !== null;
}

/**
 * Whether a key belongs to the canvas's host: without a scope the host is the whole page; with
 * one, the key must come from inside it (the focus is there). Keys pressed anywhere else on the
 * page (a list, a top bar, the sidebar) go on to their owners.
 */
function isWithinScope(target: EventTarget | null, scope: AnnotationCanvasProps['keyScope']): boolean {
  if (scope === undefined) return true;
  const element = scope.current;
  return element !== null && target instanceof Node && element.contains(target);
}

/**
 * The canvas's keys on the window while hotkeys are on: Escape, Delete, undo, redo, save and copy.
 * A gesture still running when one comes is ended first (`settle`): its release may only be late.
 * Escape is the canvas's only while it has something to cancel; else it goes on to the window
 * untouched, as with the focus anywhere else (a sub-page of the sidebar closes, for one).
 */
export function useCanvasKeys(
  props: RefObject<AnnotationCanvasProps>,
  edits: EditsSource,
  gesture: LiveGestureStore,
  settle: () => void,
): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const host = props.current;
      if (host.hotkeysEnabled === false || isForeignTarget(event.target) || !isWithinScope(event.target, host.keyScope)) return;
      const action = canvasKeyAction(event, {
        hasSelection: host.selectedId !== null,
        toolIsSelect: host.tool === 'select',
        gestureRunning: gesture.peek() !== null,
        canClose: host.onClose !== undefined,
      });
      if (action === null) return;
      event.preventDefault();
      settle();
      switch (action) {
        case 'deselect':
          host.onSelectedIdChange(null);
          return;
        case 'select-tool':
          host.onToolChange('select');
          return;
        case 'end-gesture':
          return;
        case 'close':
          host.onClose?.();
          return;
        case 'delete': {
          const annotation = host.annotations.find((a) => a.id === host.selectedId);
          if (annotation !== undefined) {
            host.onTombstoneAnnotation(annotation.id);
            host.pushUndo(deletedEntry(edits, annotation));
          }
          host.onSelectedIdChange(null);
          return;
        }
        case 'undo':
          host.onUndo();
          return;
        case 'redo':
          host.onRedo();
          return;
        case 'save':
          host.onSave?.();
          return;
        case 'copy':
          host.onCopy?.();
          return;
      }
    };
    // Capture phase: an open tooltip's dismiss handler (on the document) stops Escape, and a
    // toolbar tooltip is open right after any toolbar click. Running first, it must leave alone
    // every key that is not the canvas's.
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [props, edits, gesture, settle]);
}

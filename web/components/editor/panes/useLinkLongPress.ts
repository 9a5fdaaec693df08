import { useRef, type PointerEvent, type RefObject } from 'react';
import { suppressGhostClicks, useLongPress } from '../../menus';
import { queryLinkAtChar } from '../links';
import { charAtPointer } from '../markdown/pointerHit';
import { webLinkAt } from '../markdown/webLinks';
import type { NoteEditorHandle } from '../NoteEditorHost';

/**
 * A touch long press on a wiki link or web address opens the editor's context menu at the pressed
 * point, as a right click does; the mouse events the press synthesises are swallowed.
 */
export function useLinkLongPress(editor: RefObject<NoteEditorHandle | null>) {
  const pressed = useRef<{ x: number; y: number } | null>(null);
  const handlers = useLongPress({
    onLongPress: () => {
      const at = pressed.current;
      if (at === null) return;
      suppressGhostClicks(at.x, at.y);
      editor.current?.openContextMenu?.(at.x, at.y);
    },
  });
  const onLink = (x: number, y: number): boolean => {
    const view = editor.current?.view;
    if (view === null || view === undefined) return false;
    const char = charAtPointer(view, x, y);
    return char !== null && (queryLinkAtChar(view.state, char) !== null || webLinkAt(view.state, char) !== null);
  };
  return {
    onPointerDown: (event: PointerEvent) => {
      if (event.pointerType !== 'touch' || !onLink(event.clientX, event.clientY)) return;
      pressed.current = { x: event.clientX, y: event.clientY };
      handlers.onPointerDown(event);
    },
    onPointerUp: handlers.onPointerUp,
    onPointerLeave: handlers.onPointerLeave,
    onPointerMove: handlers.onPointerMove,
    onPointerCancel: handlers.onPointerCancel,
  };
}

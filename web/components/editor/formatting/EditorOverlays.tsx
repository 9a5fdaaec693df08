import type { EditorView } from '@codemirror/view';
import { useEffect, useImperativeHandle, useRef, useState, type Ref } from 'react';
import { charAtPointer } from '../markdown';
import type { ContextMenuLinks } from './contextMenuLinks';
import { EditorContextMenu } from './EditorContextMenu';
import { EditorFormattingBar, type FormattingBarHandle } from './EditorFormattingBar';

export interface EditorOverlaysHandle {
  /** The editor's selection or focus changed. */
  selectionChanged(): void;
  /** Opens the context menu at a viewport point (right click, touch long press). */
  openContextMenu(x: number, y: number): void;
  /** Whether the formatting bar is shown (Escape then closes only the bar). */
  barShown(): boolean;
}

export interface EditorOverlaysProps {
  readonly view: EditorView | null;
  readonly readOnly: boolean;
  readonly links: ContextMenuLinks | null;
  readonly handleRef: Ref<EditorOverlaysHandle>;
}

interface MenuAt {
  readonly x: number;
  readonly y: number;
  readonly pos: number | null;
}

/**
 * The formatting bar and the context menu of one editor. A left press that starts in the editor
 * and ends with a selection in the focused, writable editor shows the bar; selection changes are
 * looked at once per animation frame. A right click opens the context menu at the pointer.
 */
export function EditorOverlays({ view, readOnly, links, handleRef }: EditorOverlaysProps) {
  const [barShown, setBarShown] = useState(false);
  const [menu, setMenu] = useState<MenuAt | null>(null);
  const barRef = useRef<FormattingBarHandle | null>(null);
  const pressing = useRef(false);
  const frame = useRef<number | null>(null);
  const live = useRef({ readOnly, barShown });
  live.current = { readOnly, barShown };

  const canShow = (v: EditorView) => v.hasFocus && !v.state.selection.main.empty && !live.current.readOnly;

  const openContextMenu = (x: number, y: number) => {
    if (view === null) return;
    setBarShown(false);
    setMenu({ x, y, pos: charAtPointer(view, x, y) ?? view.posAtCoords({ x, y }) });
  };

  useImperativeHandle(handleRef, () => ({
    selectionChanged() {
      if (frame.current !== null || view === null) return;
      frame.current = requestAnimationFrame(() => {
        frame.current = null;
        if (pressing.current) {
          if (live.current.barShown) barRef.current?.refresh();
          return;
        }
        if (!canShow(view)) setBarShown(false);
        else {
          setBarShown(true);
          barRef.current?.refresh();
        }
      });
    },
    openContextMenu,
    barShown: () => live.current.barShown,
  }));

  useEffect(() => {
    if (view === null) return;
    const onDown = (event: MouseEvent) => {
      if (event.button === 0) pressing.current = true;
    };
    const onUp = (event: MouseEvent) => {
      if (event.button !== 0 || !pressing.current) return;
      pressing.current = false;
      // The selection settles after the release.
      requestAnimationFrame(() => {
        if (canShow(view)) {
          setMenu(null);
          setBarShown(true);
          barRef.current?.refresh();
        } else setBarShown(false);
      });
    };
    const onContextMenu = (event: MouseEvent) => {
      event.preventDefault();
      openContextMenu(event.clientX, event.clientY);
    };
    view.dom.addEventListener('mousedown', onDown);
    window.addEventListener('mouseup', onUp);
    view.scrollDOM.addEventListener('contextmenu', onContextMenu);
    return () => {
      view.dom.removeEventListener('mousedown', onDown);
      window.removeEventListener('mouseup', onUp);
      view.scrollDOM.removeEventListener('contextmenu', onContextMenu);
      if (frame.current !== null) cancelAnimationFrame(frame.current);
    };
    // canShow and openContextMenu read live values.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [view]);

  useEffect(() => {
    if (readOnly) setBarShown(false);
  }, [readOnly]);

  if (view === null) return null;
  return (
    <>
      {barShown && <EditorFormattingBar view={view} onClose={() => setBarShown(false)} refreshRef={barRef} />}
      {menu !== null && (
        <EditorContextMenu
          x={menu.x}
          y={menu.y}
          pos={menu.pos}
          view={view}
          links={links}
          readOnly={readOnly}
          onClose={() => setMenu(null)}
        />
      )}
    </>
  );
}

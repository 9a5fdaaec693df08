import { useLayoutEffect, type RefObject } from 'react';

function canScroll(element: Element | null): boolean {
  return element instanceof HTMLElement && element.scrollHeight > element.clientHeight + 1;
}

/**
 * Marks the panel body with "data-note-scrollable": whether its visible scroller (the editor's
 * own, or the shown pane's) can scroll. Updated on resizes and when a pane's rows change.
 */
export function useScrollableMark(body: RefObject<HTMLElement | null>, segment: string): void {
  useLayoutEffect(() => {
    const element = body.current;
    if (element === null) return;
    const scroller = () => element.querySelector(segment === 'editor' ? '.cm-scroller' : '.linkPaneScroller');
    const update = () => element.setAttribute('data-note-scrollable', canScroll(scroller()) ? 'true' : 'false');
    update();
    const observers: { disconnect(): void }[] = [];
    if (typeof ResizeObserver !== 'undefined') {
      const resize = new ResizeObserver(update);
      resize.observe(element);
      // The scroller itself, and the editor's content, which grows as text is typed.
      for (const inner of [scroller(), segment === 'editor' ? element.querySelector('.cm-content') : null])
        if (inner !== null) resize.observe(inner);
      observers.push(resize);
    }
    const pane = element.querySelector('.linkPaneScroller');
    if (pane !== null && typeof MutationObserver !== 'undefined') {
      const rows = new MutationObserver(update);
      rows.observe(pane, { childList: true, subtree: true });
      observers.push(rows);
    }
    return () => observers.forEach((observer) => observer.disconnect());
  }, [body, segment]);
}

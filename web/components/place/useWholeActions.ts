// At the last step of the ladder the right actions give way from their start when the bar is still
// too narrow: the cell clips them at its left edge. An action that edge would cut is hidden whole
// (and leaves the tab order), never left on the screen as a sliver. A group of actions
// (`data-action-group`) gives way one action at a time.

import { useLayoutEffect, type RefObject } from 'react';

const GIVING_WAY = 'data-giving-way';

export function useWholeActions(cellRef: RefObject<HTMLElement | null>, shownRef: RefObject<HTMLElement | null>, clipping: boolean): void {
  useLayoutEffect(() => {
    const cell = cellRef.current;
    const shown = shownRef.current;
    if (!clipping || cell === null || shown === null) return;
    const mark = () => {
      const edge = cell.getBoundingClientRect().left;
      for (const action of actionsOf(shown)) action.toggleAttribute(GIVING_WAY, action.getBoundingClientRect().left < edge - 0.5);
    };
    mark();
    const resizes = new ResizeObserver(mark);
    resizes.observe(cell);
    resizes.observe(shown);
    const changes = new MutationObserver(mark);
    changes.observe(shown, { childList: true, subtree: true });
    return () => {
      resizes.disconnect();
      changes.disconnect();
      for (const action of actionsOf(shown)) action.removeAttribute(GIVING_WAY);
    };
  }, [cellRef, shownRef, clipping]);
}

function actionsOf(shown: HTMLElement): Element[] {
  return [...shown.children].flatMap((child) => (child.hasAttribute('data-action-group') ? [...child.children] : [child]));
}

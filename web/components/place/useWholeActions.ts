// At the last step of the ladder the right actions give way from their start when the bar is still
// too narrow. An action that does not fit whole is taken out of the row (and out of the tab order),
// never left on the screen as a sliver nor as an empty box. A group of actions
// (`data-action-group`) gives way one action at a time, and leaves the row itself once all of its
// actions have.
//
// The room the actions may take is the cell's width plus the bar's spare room (the leading margin
// of the element that carries it): that sum stays the same whichever actions are out, so an action
// comes back exactly when it fits again.

import { useLayoutEffect, type RefObject } from 'react';

const GIVING_WAY = 'data-giving-way';

export function useWholeActions(
  cellRef: RefObject<HTMLElement | null>,
  shownRef: RefObject<HTMLElement | null>,
  spareRef: RefObject<HTMLElement | null>,
  clipping: boolean,
): void {
  useLayoutEffect(() => {
    const cell = cellRef.current;
    const shown = shownRef.current;
    if (!clipping || cell === null || shown === null) return;
    const mark = () => {
      const spare = spareRef.current === null ? 0 : parseFloat(getComputedStyle(spareRef.current).marginInlineStart) || 0;
      const room = cell.clientWidth + Math.max(0, spare);
      const cuts = new Set(actionsCut(shown, shown.getBoundingClientRect().right - room));
      for (const element of shown.querySelectorAll(`[${GIVING_WAY}]`)) {
        if (!cuts.has(element)) element.removeAttribute(GIVING_WAY);
      }
      for (const element of cuts) element.setAttribute(GIVING_WAY, '');
    };
    mark();
    const resizes = new ResizeObserver(mark);
    resizes.observe(cell);
    resizes.observe(shown);
    if (spareRef.current !== null) resizes.observe(spareRef.current);
    const changes = new MutationObserver(mark);
    changes.observe(shown, { childList: true, subtree: true });
    return () => {
      resizes.disconnect();
      changes.disconnect();
      for (const element of shown.querySelectorAll(`[${GIVING_WAY}]`)) element.removeAttribute(GIVING_WAY);
    };
  }, [cellRef, shownRef, spareRef, clipping]);
}

function gapOf(element: Element): number {
  return parseFloat(getComputedStyle(element).columnGap) || 0;
}

/**
 * The actions (and wholly given-way groups) that do not fit right of `edge`, laying the row out
 * from its end as if every action were in it: an action that does not fit takes all before it along.
 */
function actionsCut(shown: HTMLElement, edge: number): Element[] {
  const cut: Element[] = [];
  let x = shown.getBoundingClientRect().right;
  let cutting = false;
  const place = (container: Element): boolean => {
    const children = [...container.children].reverse();
    let allCut = true;
    children.forEach((child, index) => {
      if (index > 0) x -= gapOf(container);
      if (child.hasAttribute('data-action-group')) {
        if (place(child)) cut.push(child);
        else allCut = false;
      } else {
        x -= child.getBoundingClientRect().width;
        cutting ||= x < edge - 0.5;
        if (cutting) cut.push(child);
        else allCut = false;
      }
    });
    return allCut && children.length > 0;
  };
  place(shown);
  return cut;
}

/** How much narrower the shown actions are for the ones that gave way (with the gaps they had). */
export function givenWayWidth(shown: HTMLElement): number {
  let width = 0;
  for (const element of shown.querySelectorAll(`[${GIVING_WAY}]`)) {
    const parent = element.parentElement;
    if (parent === null || parent.hasAttribute(GIVING_WAY)) continue;
    width += element.getBoundingClientRect().width + (parent.children.length > 1 ? gapOf(parent) : 0);
  }
  return width;
}

import { useLayoutEffect, useRef, type RefObject } from 'react';
import { pillToReveal, revealOffset, STRIP_PADDING_PX } from './tabStripScroll';

/**
 * After each change of the tabs, the active tab or the overflow, scrolls the pill that matters
 * (a tab just added, else the newly active one) to the strip's left edge when it is out of view.
 */
export function useRevealPill(
  stripRef: RefObject<HTMLElement | null>,
  pills: RefObject<Map<string, HTMLElement>>,
  keys: readonly string[],
  active: string | null,
  overflowing: boolean,
): void {
  const last = useRef<{ keys: readonly string[]; active: string | null; target: string | null }>({ keys, active, target: active });
  useLayoutEffect(() => {
    const previous = last.current;
    const target = pillToReveal({
      previousKeys: previous.keys,
      keys,
      previousActive: previous.active,
      active,
      previousTarget: previous.target,
    });
    last.current = { keys, active, target };
    const strip = stripRef.current;
    const pill = target === null ? undefined : pills.current?.get(target);
    if (strip === null || pill === undefined) return;
    const offset = revealOffset(pill.offsetLeft, pill.offsetWidth, strip.scrollLeft, strip.clientWidth);
    // The strip is the pills' offset parent; its side padding stays in front of the revealed pill.
    if (offset !== null) strip.scrollLeft = Math.max(0, offset - STRIP_PADDING_PX);
  }, [stripRef, pills, keys, active, overflowing]);
}

import { useCallback, useLayoutEffect, useState, type RefObject } from 'react';
import { stripOverflow, type StripOverflow } from './tabStripScroll';

const NO_OVERFLOW: StripOverflow = { overflowing: false, hiddenLeft: false, hiddenRight: false };

function same(a: StripOverflow, b: StripOverflow): boolean {
  return a.overflowing === b.overflowing && a.hiddenLeft === b.hiddenLeft && a.hiddenRight === b.hiddenRight;
}

/**
 * Whether the strip overflows and on which sides pills are hidden; measured again when the strip
 * or any pill changes size, on scroll, and whenever `tabsKey` (the tabs) changes.
 */
export function useStripOverflow(
  stripRef: RefObject<HTMLElement | null>,
  tabsKey: string,
): { overflow: StripOverflow; measure: () => void } {
  const [overflow, setOverflow] = useState<StripOverflow>(NO_OVERFLOW);
  const measure = useCallback(() => {
    const strip = stripRef.current;
    if (strip === null) return;
    const next = stripOverflow(strip);
    setOverflow((previous) => (same(previous, next) ? previous : next));
  }, [stripRef]);

  useLayoutEffect(() => {
    const strip = stripRef.current;
    if (strip === null) return;
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(strip);
    for (const pill of strip.children) observer.observe(pill);
    return () => observer.disconnect();
  }, [stripRef, measure, tabsKey]);

  return { overflow, measure };
}

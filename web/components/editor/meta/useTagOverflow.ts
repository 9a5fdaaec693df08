import { useLayoutEffect, useState, type RefObject } from 'react';

/**
 * Whether some chips of a one-row, wrapping container fell onto a hidden second row. Checked on
 * every change of the chips and on resizes.
 */
export function useTagOverflow(ref: RefObject<HTMLElement | null>, chipCount: number): boolean {
  const [hasMore, setHasMore] = useState(false);
  useLayoutEffect(() => {
    const element = ref.current;
    if (element === null) return;
    const check = () => {
      const chips = [...element.children] as HTMLElement[];
      const firstTop = chips[0]?.offsetTop ?? 0;
      setHasMore(chips.some((chip) => chip.offsetTop > firstTop));
    };
    check();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(check);
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref, chipCount]);
  return hasMore;
}

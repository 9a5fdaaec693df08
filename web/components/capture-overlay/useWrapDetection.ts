// Whether a flex bar has wrapped its groups onto more rows: its inner height exceeds its tallest
// child by more than a pixel. Checked again whenever the bar resizes.

import { useEffect, useState, type RefObject } from 'react';

function isWrapped(bar: HTMLElement): boolean {
  const style = getComputedStyle(bar);
  const inner = bar.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
  let tallest = 0;
  for (const child of Array.from(bar.children)) tallest = Math.max(tallest, child.getBoundingClientRect().height);
  return inner > tallest + 1;
}

export function useWrapDetection(ref: RefObject<HTMLElement | null>): boolean {
  const [wrapped, setWrapped] = useState(false);
  useEffect(() => {
    const bar = ref.current;
    if (bar === null) return;
    const check = () => setWrapped(isWrapped(bar));
    check();
    const observer = new ResizeObserver(check);
    observer.observe(bar);
    return () => observer.disconnect();
  }, [ref]);
  return wrapped;
}

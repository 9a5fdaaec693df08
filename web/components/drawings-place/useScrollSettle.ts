import { useEffect, useState, type RefObject } from 'react';
import { ScrollSettle } from './scrollSettle';

/**
 * The settle state of the lists inside `areaRef`: every scroll event below it is noted in the
 * capture phase, before the virtual list mounts the rows the scroll brings into view.
 */
export function useScrollSettle(areaRef: RefObject<HTMLElement | null>): ScrollSettle {
  const [settle] = useState(() => new ScrollSettle());
  useEffect(() => {
    const area = areaRef.current;
    if (area === null) return;
    const onScroll = () => settle.noteScroll();
    area.addEventListener('scroll', onScroll, { capture: true, passive: true });
    return () => area.removeEventListener('scroll', onScroll, { capture: true });
  }, [areaRef, settle]);
  useEffect(() => () => settle.dispose(), [settle]);
  return settle;
}

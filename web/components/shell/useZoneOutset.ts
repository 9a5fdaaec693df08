import { useLayoutEffect, type RefObject } from 'react';
import type { ZoneOrientation } from '../../domain/workspace';

/**
 * In scroll mode the zone's scrollbar may sit in the workspace area's padding: the smaller of the
 * scrollbar's thickness and that padding becomes `--kelpa-zone-outset` (with `data-zone-outset`
 * naming the orientation) on the workspace area.
 */
export function useZoneOutset(
  areaRef: RefObject<HTMLElement | null>,
  gridRef: RefObject<HTMLElement | null>,
  inScroll: boolean,
  orientation: ZoneOrientation,
): void {
  useLayoutEffect(() => {
    const area = areaRef.current;
    if (area === null) return;
    const clear = () => {
      area.style.removeProperty('--kelpa-zone-outset');
      area.removeAttribute('data-zone-outset');
    };
    const apply = () => {
      const grid = gridRef.current;
      if (!inScroll || grid === null) return clear();
      const style = getComputedStyle(area);
      const thickness = orientation === 'row' ? grid.offsetHeight - grid.clientHeight : grid.offsetWidth - grid.clientWidth;
      const padding = parseFloat(orientation === 'row' ? style.paddingBottom : style.paddingRight) || 0;
      const outset = thickness > 0 && padding > 0 ? Math.min(thickness, padding) : 0;
      if (outset <= 0) return clear();
      area.style.setProperty('--kelpa-zone-outset', `${outset}px`);
      area.setAttribute('data-zone-outset', orientation);
    };
    apply();
    const observer = new MutationObserver(apply);
    observer.observe(document.documentElement, { attributes: true, attributeFilter: ['data-scrollbars'] });
    return () => {
      observer.disconnect();
      clear();
    };
  }, [areaRef, gridRef, inScroll, orientation]);
}

import type { MouseEvent } from 'react';

/** The rightmost max(scrollbar width, 24) px of a scrollable element under the press count as its scrollbar. */
export function isOnScrollbar(event: MouseEvent<HTMLElement>): boolean {
  let element = event.target instanceof HTMLElement ? event.target : null;
  while (element !== null && element !== event.currentTarget.parentElement) {
    if (element.scrollHeight > element.clientHeight && getComputedStyle(element).overflowY !== 'visible') {
      const rect = element.getBoundingClientRect();
      const zone = Math.max(element.offsetWidth - element.clientWidth, 24);
      return event.clientX >= rect.right - zone;
    }
    element = element.parentElement;
  }
  return false;
}

import { useEffect, useRef } from 'react';

/** Elements inside which scrolling keeps an open row menu: the menus themselves and the tag/colour popover. */
const KEEP_OPEN_SELECTOR = '.mantine-Menu-dropdown, [data-entity-tags-color-popover]';

function insideKeptArea(target: EventTarget | null): boolean {
  return typeof Element !== 'undefined' && target instanceof Element && target.closest(KEEP_OPEN_SELECTOR) !== null;
}

/**
 * Calls `onClose` on any scroll (capture phase, any element) or wheel event on the window, unless
 * the event comes from inside an open menu dropdown or the tag/colour popover.
 */
export function useCloseOnScroll(onClose: () => void): void {
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;
  useEffect(() => {
    const handle = (event: Event) => {
      if (insideKeptArea(event.target)) return;
      onCloseRef.current();
    };
    window.addEventListener('scroll', handle, true);
    window.addEventListener('wheel', handle, { capture: true, passive: true });
    return () => {
      window.removeEventListener('scroll', handle, true);
      window.removeEventListener('wheel', handle, { capture: true });
    };
  }, []);
}

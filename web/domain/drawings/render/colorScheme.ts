// The colour scheme the page shows, as the theme writes it on the document root. Pictures made for
// the screen (thumbnails, exports) follow it.

import type { RenderMode } from './backgroundColors';

const ATTRIBUTE = 'data-mantine-color-scheme';

export function currentColorScheme(): RenderMode {
  if (typeof document === 'undefined') return 'light';
  return document.documentElement.getAttribute(ATTRIBUTE) === 'dark' ? 'dark' : 'light';
}

const listeners = new Set<(mode: RenderMode) => void>();
let observer: MutationObserver | null = null;

/** Calls back with the scheme whenever the attribute changes; one observer serves every subscriber. */
export function subscribeColorScheme(callback: (mode: RenderMode) => void): () => void {
  listeners.add(callback);
  if (observer === null && typeof MutationObserver !== 'undefined' && typeof document !== 'undefined') {
    observer = new MutationObserver(() => {
      const mode = currentColorScheme();
      for (const listener of [...listeners]) listener(mode);
    });
    observer.observe(document.documentElement, { attributes: true, attributeFilter: [ATTRIBUTE] });
  }
  return () => {
    listeners.delete(callback);
    if (listeners.size === 0 && observer !== null) {
      observer.disconnect();
      observer = null;
    }
  };
}

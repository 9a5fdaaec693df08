// A page writes again at once the notes whose text a write failed to store when its window gains
// the focus (the host's "window:focus", or the page's own focus) or the page becomes visible: the
// user is back, and the disk may be too. The store's backing-off retries go on meanwhile.

import type { PlatformAdapter } from '../../platform/adapter';
import type { NotesStore } from '../../stores/notes-store';

const WINDOW_FOCUSED_EVENT = 'window:focus';

/** The page's own window and document, whose focus and visibility are followed. */
export interface PageSignals {
  readonly window: Pick<Window, 'addEventListener' | 'removeEventListener'>;
  readonly document: Pick<Document, 'addEventListener' | 'removeEventListener' | 'visibilityState'>;
}

/** Installs the retries on focus; answers their remover. */
export function installRetryOnFocus(
  adapter: Pick<PlatformAdapter, 'onEvent'>,
  store: Pick<NotesStore, 'retryUnstoredNow'>,
  page: PageSignals = { window, document },
): () => void {
  const retry = () => store.retryUnstoredNow();
  const onVisibility = () => {
    if (page.document.visibilityState === 'visible') retry();
  };
  const stopHost = adapter.onEvent(WINDOW_FOCUSED_EVENT, retry);
  page.window.addEventListener('focus', retry);
  page.document.addEventListener('visibilitychange', onVisibility);
  return () => {
    stopHost();
    page.window.removeEventListener('focus', retry);
    page.document.removeEventListener('visibilitychange', onVisibility);
  };
}

// A page tells the host whether it holds text it could not store: a close request the page is too
// busy to take in time (a long script, a heavy paste) then never ends its window with that text;
// the host asks the user instead, wait or close anyway, in the page's language. The host hears of
// each change (and of a change of language while text waits); a failed report is logged and the
// next change reports again.

import type { i18n as I18n } from 'i18next';
import type { UnsavedWorkQuestion } from '../../platform/host/window';
import type { NotesStore } from '../../stores/notes-store';

export interface UnsavedWorkHost {
  readonly setUnsavedWork: (question: UnsavedWorkQuestion | null) => Promise<void>;
}

function questionIn(i18n: Pick<I18n, 't'>): UnsavedWorkQuestion {
  return {
    title: i18n.t('unstoredClose.busyTitle'),
    message: i18n.t('unstoredClose.busyBody'),
    wait: i18n.t('unstoredClose.busyWait'),
    closeAnyway: i18n.t('unstoredClose.busyCloseAnyway'),
  };
}

/** Follows the store's texts that are not stored; answers the function that stops following. */
export function installUnsavedWorkReport(
  store: Pick<NotesStore, 'getState' | 'subscribe'>,
  i18n: Pick<I18n, 't' | 'on' | 'off'>,
  host: UnsavedWorkHost,
): () => void {
  // What the host was told last: none (a page starts without), or the question in one language.
  let told: string | null = 'none';
  const report = () => {
    const question = store.getState().unstoredNoteIds.size > 0 ? questionIn(i18n) : null;
    const key = question === null ? 'none' : JSON.stringify(question);
    if (key === told) return;
    told = key;
    host.setUnsavedWork(question).catch((err: unknown) => {
      if (told === key) told = null;
      console.error('[saves] telling the host about unsaved text failed', err);
    });
  };
  report();
  const stopStore = store.subscribe(report);
  i18n.on('languageChanged', report);
  return () => {
    stopStore();
    i18n.off('languageChanged', report);
  };
}

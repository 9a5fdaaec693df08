// The page's handler of an exit without asking (exitWithoutAsking.ts), listening for the host's request.

import type { PlatformAdapter } from '../../platform/adapter';
import { exitReady, rescueUnsavedNotes } from '../../platform/commands';
import type { NotesStore } from '../../stores/notes-store';
import { EXIT_REQUESTED_EVENT, exitWithoutAskingHandler, withinMsOf } from './exitWithoutAsking';

export interface ExitHandlerOptions {
  readonly adapter: PlatformAdapter;
  readonly notesStore: Pick<NotesStore, 'flushOpenNote' | 'textsNotStored'>;
  readonly applyPendingActions?: () => Promise<void>;
}

/** Registers the handler; answers an unsubscribe. */
export function installExitHandler(options: ExitHandlerOptions): () => void {
  const handler = exitWithoutAskingHandler({
    flushTexts: () => options.notesStore.flushOpenNote(),
    ...(options.applyPendingActions ? { applyPendingActions: options.applyPendingActions } : {}),
    textsNotStored: () => options.notesStore.textsNotStored(),
    rescue: async (texts) => {
      const kept = await rescueUnsavedNotes(texts);
      if (kept.lost.length > 0) console.error('exitWithoutAsking: no folder took the texts of', kept.lost);
    },
    ready: () => exitReady(),
  });
  return options.adapter.onEvent(EXIT_REQUESTED_EVENT, (payload) => {
    void handler(withinMsOf(payload));
  });
}

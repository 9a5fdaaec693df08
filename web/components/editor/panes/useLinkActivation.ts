import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { canonicalLinkTitle } from '../../../domain/markdown';
import { noteRef } from '../../../domain/workspace/tabRef';
import { reportWriteFailure } from '../../../domain/database-health';
import type { NotesStore } from '../../../stores/notes-store';
import { unresolvedLinkTarget, type LinkActivation } from '../links';

export interface LinkActivationInput {
  readonly store: NotesStore;
  readonly groupId: string | undefined;
  /** The note is in the trash: unresolved links only activate the panel's group. */
  readonly trashed: boolean;
  /** Told before a link is followed. */
  readonly onFollow: () => void;
}

/**
 * Follows a link from the text, a pane row or the context menu: a resolved link opens its note
 * with the click's mode; an unresolved one opens the newest live note carrying its canonical
 * title, or creates a note titled by the link and opens that.
 */
export function useLinkActivation({ store, groupId, trashed, onFollow }: LinkActivationInput) {
  const { t } = useTranslation();
  return useCallback(
    (activation: LinkActivation): void => {
      onFollow();
      const fail = (err: unknown) => console.error('[links] following the link failed', err);
      if (activation.kind === 'resolved') {
        store.openLinkTarget(noteRef(activation.noteId), activation.click, groupId).catch(fail);
        return;
      }
      const raw = activation.targetTitleRaw;
      if (raw.trim() === '' || trashed) {
        if (groupId !== undefined) store.setActiveGroup(groupId).catch(fail);
        return;
      }
      const existing = unresolvedLinkTarget(raw, store.getState().noteTitles);
      if (existing !== null) {
        store.openLinkTarget(noteRef(existing), activation.click, groupId).catch(fail);
        return;
      }
      // The new note's text is the link's title in the form links are compared in.
      store
        .createNote({ content: canonicalLinkTitle(raw) ?? raw, contentType: 'text' })
        .then((note) => store.openLinkTarget(noteRef(note.id), activation.click, groupId).catch(fail))
        .catch((err: unknown) =>
          reportWriteFailure(t, '[notes] failed to create a note in the panel', 'editor.createNoteFailedTitle', err),
        );
    },
    [store, groupId, trashed, onFollow, t],
  );
}

import { useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityAction } from '../../domain/selection';
import { noteRef, type Workspace } from '../../domain/workspace';
import { isEmptyAndUnchanged } from '../../feature/notes-crud';
import { cachedNote, type NoteRecord, type NotesStore } from '../../stores/notes-store';
import { openNoteWindow, useReturnToMain, useWindowEviction } from '../../feature/windows';
import { usePlatformAdapter } from '../../platform/adapter';
import { reportFailure } from '../../platform/notifications';
import { reportWriteFailure } from '../../domain/database-health';
import { isAndroid } from '../../platform/runtime';
import { GLYPHS } from '../kit/icons';
import { closePanelHandingKeys } from '../kit/closePanelHandingKeys';
import { confirmDeleteNote } from './confirmDelete';
import { holdKeys } from '../kit/heldKeys';
import { windowTitleOf } from '../kit/windowTitle';
import { entityHeaderAction, headerFace } from '../kit/panel-header/entityHeaderAction';
import type { HeaderAction, HeaderActionGroups } from '../kit/panel-header/headerActions';
import { panelHeaderActions } from '../kit/panel-header/panelHeaderActions';

export interface HeaderActionsInput {
  readonly note: NoteRecord;
  readonly store: NotesStore;
  readonly workspace: Workspace;
  readonly groupId: string | undefined;
  readonly isWindow: boolean;
  readonly isWide: boolean;
  readonly windowsAvailable: boolean;
  readonly reRead: () => Promise<boolean>;
  readonly closeThisPanel: () => Promise<void>;
}

/** The header's actions for one note, wired to the notes store. */
export function useNoteHeaderActions({
  note,
  store,
  workspace,
  groupId,
  isWindow,
  isWide,
  windowsAvailable,
  reRead,
  closeThisPanel,
}: HeaderActionsInput): HeaderActionGroups {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  const isEvictable = useWindowEviction();
  const returnToMain = useReturnToMain();
  const returning = useRef<Promise<void> | null>(null);

  return useMemo(() => {
    const id = note.id;
    const own = (word: string, titleKey: string, run: () => Promise<unknown>) => () => {
      run()
        .then(() => reRead())
        .catch((err: unknown) => reportFailure(t, `[notes] failed to ${word} the note (own-panel action or its refresh)`, titleKey, err));
    };
    const face = headerFace(note.isPinned, note.isArchived);
    const remove = (mode: 'trash' | 'forever') => () => {
      void confirmDeleteNote(t, mode).then(async (yes) => {
        if (!yes) return;
        try {
          await (mode === 'trash' ? store.softDelete(id) : store.permanentlyDelete(id));
          await closeThisPanel();
        } catch (err) {
          if (mode === 'trash') reportFailure(t, '[notes] failed to move the note to the trash', 'editor.trashFailedTitle', err);
          else reportFailure(t, '[notes] failed to delete the note permanently', 'editor.deleteForeverFailedTitle', err);
        }
      });
    };
    const action = (name: EntityAction, onSelect: () => void) => entityHeaderAction(t, 'note', name, face, onSelect);
    const left: HeaderAction[] = note.isDeleted
      ? [
          action(
            'restore',
            own('restore', 'editor.restoreFailedTitle', () => store.restore(id)),
          ),
          action('deleteForever', remove('forever')),
        ]
      : [
          action(
            'pin',
            own('pin', 'editor.pinFailedTitle', () => store.setPinned(id, !note.isPinned)),
          ),
          action(
            'archive',
            own('archive', 'editor.archiveFailedTitle', () => store.setArchived(id, !note.isArchived)),
          ),
          action('delete', remove('trash')),
        ];

    const navigation: HeaderAction[] = [];
    if (isWindow) {
      // An untouched empty note has nothing to take back to the main window.
      if (returnToMain !== null && !isEmptyAndUnchanged(note)) {
        navigation.push({
          key: 'returnToMain',
          label: t('actions.returnToMain'),
          glyph: GLYPHS.returnToMain,
          onSelect: () => {
            if (returning.current !== null) return;
            returning.current = returnToMain()
              .catch((err: unknown) => console.error('[satellite] returning the entity to the main window failed', err))
              .finally(() => {
                returning.current = null;
              });
          },
        });
      }
    } else if (windowsAvailable) {
      navigation.push({
        key: 'openInWindow',
        label: t('actions.openInWindow'),
        glyph: GLYPHS.openInWindow,
        onSelect: () => {
          store
            .popOutNote(id, { toWindow: true })
            .then((moved) => {
              // A note whose text is not stored stays in its tab (the store said why).
              if (!moved) return;
              // Named once the note's last keys are saved: the window carries the title just typed,
              // not the one the panel held a moment before.
              const title = windowTitleOf(cachedNote(store.getState(), id) ?? note, t('editor.untitled'));
              return openNoteWindow(adapter, id, title, [...store.getState().satelliteMruOrder], {
                isEvictable,
                markPending: store.markWindowPending,
                dropEntry: store.dropWindowEntry,
                onRollback: () =>
                  void store
                    .receiveEntityHandoff(noteRef(id))
                    .catch((err: unknown) => console.error('[windows] taking the note back failed', err)),
              });
            })
            .catch((err: unknown) => console.error('[windows] failed to open the note in a window', err));
        },
      });
    }

    if (isWindow || groupId === undefined) return { left, navigation, moves: [], panel: [] };
    const { moves, panel } = panelHeaderActions(t, {
      workspace,
      groupId,
      isWide,
      moveGroup: (group, delta) => store.moveGroup(group, delta),
      split: () => store.splitGroup(groupId),
      close: () =>
        void closePanelHandingKeys(closeThisPanel, () => store.getState().workspace).catch((err: unknown) =>
          reportFailure(t, '[tabs] failed to close tabs', 'editor.closeTabsFailedTitle', err),
        ),
    });
    if (isAndroid()) {
      panel.unshift({
        key: 'newNote',
        label: t('actions.newNote'),
        glyph: GLYPHS.newNote,
        onSelect: () => {
          const keys = holdKeys();
          store.createNoteInGroup(groupId).catch((err: unknown) => {
            keys.cancel();
            reportWriteFailure(t, '[notes] failed to create a note in the panel', 'editor.createNoteFailedTitle', err);
          });
        },
      });
    }
    return { left, navigation, moves, panel };
  }, [note, store, workspace, groupId, isWindow, isWide, windowsAvailable, reRead, closeThisPanel, t, adapter, isEvictable, returnToMain]);
}

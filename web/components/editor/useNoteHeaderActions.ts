import { useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { isEdgeGroup, noteRef, type Workspace } from '../../domain/workspace';
import { isEmptyAndUnchanged } from '../../feature/notes-crud';
import type { NoteRecord, NotesStore } from '../../stores/notes-store';
import { openNoteWindow, useReturnToMain, useWindowEviction } from '../../feature/windows';
import { usePlatformAdapter } from '../../platform/adapter';
import { reportFailure } from '../../platform/notifications';
import { isAndroid } from '../../platform/runtime';
import { GLYPHS } from '../kit/icons';
import { closePanelHandingKeys } from '../kit/closePanelHandingKeys';
import { confirmDeleteNote } from './confirmDelete';
import { holdKeys } from '../kit/heldKeys';
import { windowTitleOf } from '../kit/windowTitle';
import type { HeaderAction, HeaderActionGroups } from './headerActions';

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
    const trashed = note.isDeleted;
    const left: HeaderAction[] = trashed
      ? [
          {
            key: 'restore',
            label: t('actions.restore'),
            glyph: GLYPHS.restore,
            onSelect: own('restore', 'editor.restoreFailedTitle', () => store.restore(id)),
          },
          {
            key: 'deleteForever',
            label: t('actions.deleteForever'),
            glyph: GLYPHS.deleteForever,
            danger: true,
            onSelect: () => {
              void confirmDeleteNote(t, 'forever').then(async (yes) => {
                if (!yes) return;
                try {
                  await store.permanentlyDelete(id);
                  await closeThisPanel();
                } catch (err) {
                  reportFailure(t, '[notes] failed to delete the note permanently', 'editor.deleteForeverFailedTitle', err);
                }
              });
            },
          },
        ]
      : [
          {
            key: 'pin',
            label: note.isPinned ? t('actions.unpin') : t('actions.pin'),
            glyph: GLYPHS.pin,
            active: note.isPinned,
            onSelect: own('pin', 'editor.pinFailedTitle', () => store.setPinned(id, !note.isPinned)),
          },
          {
            key: 'archive',
            label: note.isArchived ? t('actions.unarchive') : t('actions.archive'),
            glyph: note.isArchived ? GLYPHS.unarchive : GLYPHS.archive,
            active: note.isArchived,
            onSelect: own('archive', 'editor.archiveFailedTitle', () => store.setArchived(id, !note.isArchived)),
          },
          {
            key: 'delete',
            label: t('actions.delete'),
            glyph: GLYPHS.delete,
            onSelect: () => {
              void confirmDeleteNote(t, 'trash').then(async (yes) => {
                if (!yes) return;
                try {
                  await store.softDelete(id);
                  await closeThisPanel();
                } catch (err) {
                  reportFailure(t, '[notes] failed to move the note to the trash', 'editor.trashFailedTitle', err);
                }
              });
            },
          },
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
          const title = windowTitleOf(note, t('editor.untitled'));
          store
            .popOutNote(id, { toWindow: true })
            .then(() =>
              openNoteWindow(adapter, id, title, [...store.getState().satelliteMruOrder], {
                isEvictable,
                markPending: store.markWindowPending,
                dropEntry: store.dropWindowEntry,
                onRollback: () =>
                  void store
                    .receiveEntityHandoff(noteRef(id))
                    .catch((err: unknown) => console.error('[windows] taking the note back failed', err)),
              }),
            )
            .catch((err: unknown) => console.error('[windows] failed to open the note in a window', err));
        },
      });
    }

    const moves: HeaderAction[] = [];
    const panel: HeaderAction[] = [];
    if (!isWindow && groupId !== undefined) {
      if (workspace.groups.length > 1) {
        const move = (delta: -1 | 1) => () => store.moveGroup(groupId, delta);
        moves.push(
          {
            key: 'moveBack',
            label: isWide ? t('actions.movePanelLeft') : t('actions.movePanelUp'),
            glyph: isWide ? GLYPHS.moveLeft : GLYPHS.moveUp,
            disabled: isEdgeGroup(workspace, groupId, -1),
            onSelect: move(-1),
          },
          {
            key: 'moveForward',
            label: isWide ? t('actions.movePanelRight') : t('actions.movePanelDown'),
            glyph: isWide ? GLYPHS.moveRight : GLYPHS.moveDown,
            disabled: isEdgeGroup(workspace, groupId, 1),
            onSelect: move(1),
          },
        );
      }
      if (isAndroid()) {
        panel.push({
          key: 'newNote',
          label: t('actions.newNote'),
          glyph: GLYPHS.newNote,
          onSelect: () => {
            const keys = holdKeys();
            store.createNoteInGroup(groupId).catch((err: unknown) => {
              keys.cancel();
              reportFailure(t, '[notes] failed to create a note in the panel', 'editor.createNoteFailedTitle', err);
            });
          },
        });
      }
      panel.push(
        {
          key: 'split',
          label: isWide ? t('actions.openPanelRight') : t('actions.openPanelDown'),
          glyph: isWide ? GLYPHS.splitRight : GLYPHS.splitDown,
          onSelect: () =>
            void store
              .splitGroup(groupId)
              .catch((err: unknown) => reportFailure(t, '[tabs] failed to split the panel', 'editor.splitPanelFailedTitle', err)),
        },
        {
          key: 'close',
          label: t('actions.close'),
          glyph: GLYPHS.close,
          onSelect: () =>
            void closePanelHandingKeys(closeThisPanel, () => store.getState().workspace).catch((err: unknown) =>
              reportFailure(t, '[tabs] failed to close tabs', 'editor.closeTabsFailedTitle', err),
            ),
        },
      );
    }
    return { left, navigation, moves, panel };
  }, [note, store, workspace, groupId, isWindow, isWide, windowsAvailable, reRead, closeThisPanel, t, adapter, isEvictable, returnToMain]);
}

// The header's actions for one drawing panel: rename, pin, archive, export and delete (in the
// Trash: export, restore and delete forever), the window action, and the panel's own actions.

import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { isEdgeGroup, type Workspace } from '../../domain/workspace';
import { reportDrawingFailureFor } from '../../feature/drawing-actions';
import type { Drawing } from '../../domain/drawings';
import { reportFailure } from '../../platform/notifications';
import type { DrawingsStore } from '../../stores/drawings-store';
import type { NotesStore } from '../../stores/notes-store';
import { confirmRemoveDrawing } from '../drawing-actions/confirmRemoveDrawings';
import type { DrawingWindowAction } from '../drawing-toolbar';
import type { HeaderAction, HeaderActionGroups } from '../editor/headerActions';
import { GLYPHS } from '../kit/icons';

export interface DrawingHeaderInput {
  readonly row: Drawing;
  readonly groupId: string;
  readonly isWindow: boolean;
  readonly isWide: boolean;
  readonly workspace: Workspace;
  readonly notes: NotesStore;
  readonly drawings: DrawingsStore;
  readonly windowAction: DrawingWindowAction | null;
  readonly fullscreen: boolean;
  readonly onRename: () => void;
  readonly onExport: () => void;
  readonly onRemove: (mode: 'trash' | 'forever') => Promise<void>;
  readonly onRestore: () => void;
}

export function useDrawingHeaderActions(input: DrawingHeaderInput): HeaderActionGroups {
  const { t } = useTranslation();
  const { row, groupId, isWindow, isWide, workspace, notes, drawings, windowAction, fullscreen, onRename, onExport, onRemove, onRestore } =
    input;

  return useMemo(() => {
    const id = row.id;
    const attempt = (verb: 'pin' | 'archive', run: () => Promise<unknown>) => () =>
      void run().catch((error: unknown) => reportDrawingFailureFor(t, verb, error));
    const remove = (mode: 'trash' | 'forever') => () =>
      void confirmRemoveDrawing(t, mode).then((yes) => {
        if (yes) return onRemove(mode).catch((error: unknown) => reportDrawingFailureFor(t, 'delete', error));
        return undefined;
      });
    const exportAction: HeaderAction = {
      key: 'export',
      label: t('drawingPanel.exportAction'),
      glyph: GLYPHS.openInNew,
      onSelect: onExport,
    };

    const left: HeaderAction[] = row.isDeleted
      ? [
          exportAction,
          { key: 'restore', label: t('actions.restore'), glyph: GLYPHS.restore, onSelect: onRestore },
          {
            key: 'deleteForever',
            label: t('actions.deleteForever'),
            glyph: GLYPHS.deleteForever,
            danger: true,
            onSelect: remove('forever'),
          },
        ]
      : [
          ...(fullscreen ? [] : [{ key: 'rename', label: t('actions.rename'), glyph: GLYPHS.edit, onSelect: onRename }]),
          {
            key: 'pin',
            label: row.isPinned ? t('actions.unpin') : t('actions.pin'),
            glyph: GLYPHS.pin,
            active: row.isPinned,
            onSelect: attempt('pin', () => drawings.setDrawingsPinned([id], !row.isPinned)),
          },
          {
            key: 'archive',
            label: row.isArchived ? t('actions.unarchive') : t('actions.archive'),
            glyph: row.isArchived ? GLYPHS.unarchive : GLYPHS.archive,
            active: row.isArchived,
            onSelect: attempt('archive', () => drawings.setDrawingsArchived([id], !row.isArchived)),
          },
          exportAction,
          { key: 'delete', label: t('actions.delete'), glyph: GLYPHS.delete, onSelect: remove('trash') },
        ];

    const navigation: HeaderAction[] =
      windowAction === null
        ? []
        : [
            {
              key: isWindow ? 'returnToMain' : 'openInWindow',
              label: windowAction.label,
              glyph: windowAction.icon,
              onSelect: windowAction.onClick,
            },
          ];

    const moves: HeaderAction[] = [];
    const panel: HeaderAction[] = [];
    if (!isWindow) {
      if (workspace.groups.length > 1) {
        const move = (delta: -1 | 1) => () => notes.moveGroup(groupId, delta);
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
      panel.push(
        {
          key: 'split',
          label: isWide ? t('actions.openPanelRight') : t('actions.openPanelDown'),
          glyph: isWide ? GLYPHS.splitRight : GLYPHS.splitDown,
          onSelect: () =>
            void notes
              .splitGroup(groupId)
              .catch((error: unknown) => reportFailure(t, '[tabs] failed to split the panel', 'editor.splitPanelFailedTitle', error)),
        },
        {
          key: 'close',
          label: t('actions.close'),
          glyph: GLYPHS.close,
          onSelect: () => void notes.closeDrawingTab(id, groupId).catch((error: unknown) => reportDrawingFailureFor(t, 'close', error)),
        },
      );
    }
    return { left, navigation, moves, panel };
  }, [row, groupId, isWindow, isWide, workspace, notes, drawings, windowAction, fullscreen, onRename, onExport, onRemove, onRestore, t]);
}

// The header's actions for one drawing panel: rename, pin, archive, export and delete (in the
// Trash: export, restore and delete forever), the window action, and the panel's own actions.

import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityAction } from '../../domain/selection';
import type { Workspace } from '../../domain/workspace';
import { reportDrawingFailureFor } from '../../feature/drawing-actions';
import type { Drawing } from '../../domain/drawings';
import type { DrawingsStore } from '../../stores/drawings-store';
import type { NotesStore } from '../../stores/notes-store';
import { confirmRemoveDrawing } from '../drawing-actions/confirmRemoveDrawings';
import type { DrawingWindowAction } from '../drawing-toolbar';
import { entityHeaderAction, headerFace } from '../kit/panel-header/entityHeaderAction';
import type { HeaderAction, HeaderActionGroups } from '../kit/panel-header/headerActions';
import { panelHeaderActions } from '../kit/panel-header/panelHeaderActions';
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

    const face = headerFace(row.isPinned, row.isArchived);
    const action = (name: EntityAction, onSelect: () => void) => entityHeaderAction(t, 'drawing', name, face, onSelect);
    const left: HeaderAction[] = row.isDeleted
      ? [exportAction, action('restore', onRestore), action('deleteForever', remove('forever'))]
      : [
          ...(fullscreen ? [] : [action('rename', onRename)]),
          action(
            'pin',
            attempt('pin', () => drawings.setDrawingsPinned([id], !row.isPinned)),
          ),
          action(
            'archive',
            attempt('archive', () => drawings.setDrawingsArchived([id], !row.isArchived)),
          ),
          exportAction,
          action('delete', remove('trash')),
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

    if (isWindow) return { left, navigation, moves: [], panel: [] };
    const { moves, panel } = panelHeaderActions(t, {
      workspace,
      groupId,
      isWide,
      moveGroup: (group, delta) => notes.moveGroup(group, delta),
      split: () => notes.splitGroup(groupId),
      close: () => void notes.closeDrawingTab(id, groupId).catch((error: unknown) => reportDrawingFailureFor(t, 'close', error)),
    });
    return { left, navigation, moves, panel };
  }, [row, groupId, isWindow, isWide, workspace, notes, drawings, windowAction, fullscreen, onRename, onExport, onRemove, onRestore, t]);
}

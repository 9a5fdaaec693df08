import type { TFunction } from 'i18next';
import { isEdgeGroup, type Workspace } from '../../../domain/workspace';
import { reportFailure } from '../../../platform/notifications';
import { GLYPHS } from '../icons';
import type { HeaderAction } from './headerActions';

export interface PanelHeaderInput {
  readonly workspace: Workspace;
  readonly groupId: string;
  readonly isWide: boolean;
  readonly moveGroup: (groupId: string, delta: -1 | 1) => unknown;
  /** Opens a new panel beside this one; a failure is reported. */
  readonly split: () => Promise<unknown>;
  readonly close: () => void;
}

/** The panel's own header actions: move it back or forward (with more than one group), new panel, close. */
export function panelHeaderActions(
  t: TFunction,
  { workspace, groupId, isWide, moveGroup, split, close }: PanelHeaderInput,
): { readonly moves: HeaderAction[]; readonly panel: HeaderAction[] } {
  const moves: HeaderAction[] =
    workspace.groups.length > 1
      ? [
          {
            key: 'moveBack',
            label: isWide ? t('actions.movePanelLeft') : t('actions.movePanelUp'),
            glyph: isWide ? GLYPHS.moveLeft : GLYPHS.moveUp,
            disabled: isEdgeGroup(workspace, groupId, -1),
            onSelect: () => moveGroup(groupId, -1),
          },
          {
            key: 'moveForward',
            label: isWide ? t('actions.movePanelRight') : t('actions.movePanelDown'),
            glyph: isWide ? GLYPHS.moveRight : GLYPHS.moveDown,
            disabled: isEdgeGroup(workspace, groupId, 1),
            onSelect: () => moveGroup(groupId, 1),
          },
        ]
      : [];
  const panel: HeaderAction[] = [
    {
      key: 'split',
      label: isWide ? t('actions.openPanelRight') : t('actions.openPanelDown'),
      glyph: isWide ? GLYPHS.splitRight : GLYPHS.splitDown,
      onSelect: () =>
        void split().catch((err: unknown) => reportFailure(t, '[tabs] failed to split the panel', 'editor.splitPanelFailedTitle', err)),
    },
    { key: 'close', label: t('actions.close'), glyph: GLYPHS.close, onSelect: close, movesFocus: true },
  ];
  return { moves, panel };
}

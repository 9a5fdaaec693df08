import { Menu } from '@mantine/core';
import { Fragment } from 'react';
import { useTranslation } from 'react-i18next';
import type { ActionEntityKind, ActionEntry } from '../../domain/selection';
import { Icon } from '../../platform/theme';
import { RowContextMenu } from '../menus';
import { entryGlyph } from './actionGlyphs';

export interface EntityActionMenuProps {
  readonly kind: ActionEntityKind;
  readonly entries: readonly ActionEntry[];
  /** The pointer position in the viewport. */
  readonly x: number;
  readonly y: number;
  readonly onClose: () => void;
}

/**
 * The context menu of notes, tasks and drawings: the entries in their groups, destructive ones in
 * red. A chosen entry first closes the menu, then runs: what the action opens or focuses (a
 * confirmation, a rename field, another panel) comes after the menu is gone, and an action that
 * fails still leaves the menu closed.
 */
export function EntityActionMenu({ kind, entries, x, y, onClose }: EntityActionMenuProps) {
  const { t } = useTranslation();
  return (
    <RowContextMenu x={x} y={y} onClose={onClose} rowContextMenuMarker>
      {entries.map((entry) => (
        <Fragment key={entry.id}>
          {entry.dividerBefore && <Menu.Divider />}
          <Menu.Item
            color={entry.presentation.destructive ? 'red' : undefined}
            disabled={entry.handler.disabled === true}
            leftSection={<Icon codePoint={entryGlyph(kind, entry)} size="md" filled={entry.presentation.filled} />}
            data-row-menu-item={entry.id}
            closeMenuOnClick={false}
            onClick={(event) => {
              onClose();
              entry.handler.run(event);
            }}
          >
            {t(entry.presentation.labelKey)}
          </Menu.Item>
        </Fragment>
      ))}
    </RowContextMenu>
  );
}

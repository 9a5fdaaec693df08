import { Menu } from '@mantine/core';
import { Fragment } from 'react';
import { useTranslation } from 'react-i18next';
import { tabMenuSections, type TabMenuEntry, type TabRef } from '../../domain/workspace';
import { useSetting, windowsEnabledSetting } from '../../platform/settings';
import { isDesktopRuntime } from '../../platform/runtime';
import { useNotesStore, useNotesStoreApi } from '../../stores/notes-store';
import { RowContextMenu } from '../menus';
import { useOpenTabInWindow } from './useOpenTabInWindow';
import { useTabActions } from './useTabActions';

export interface TabContextMenuProps {
  readonly groupId: string;
  readonly tab: TabRef;
  readonly x: number;
  readonly y: number;
  readonly isWide: boolean;
  readonly onClose: () => void;
}

/** A tab's context menu: moves within and between panels, the window, and closing. */
export function TabContextMenu({ groupId, tab, x, y, isWide, onClose }: TabContextMenuProps) {
  const { t } = useTranslation();
  const store = useNotesStoreApi();
  const workspace = useNotesStore((s) => s.workspace);
  const windowsEnabled = useSetting(windowsEnabledSetting);
  const actions = useTabActions();
  const openInWindow = useOpenTabInWindow();
  const sections = tabMenuSections({
    workspace,
    groupId,
    tab,
    orientation: isWide ? 'row' : 'column',
    windowsAvailable: isDesktopRuntime() && windowsEnabled,
  });

  const run = (entry: TabMenuEntry) => {
    const { action } = entry;
    switch (action.kind) {
      case 'shift':
        store.reorderTabRefInGroup(groupId, tab, action.delta);
        break;
      case 'moveToGroup':
        store.moveTabRef(tab, action.groupId, 0).catch((err: unknown) => console.error('[tabs] failed to move the tab', err));
        break;
      case 'openInWindow':
        openInWindow(tab);
        break;
      case 'close':
        actions.close(tab, groupId);
        break;
      case 'closeRefs':
        actions.closeMany(action.refs);
        break;
    }
    onClose();
  };

  return (
    <RowContextMenu x={x} y={y} onClose={onClose}>
      <div data-tab-context-menu="">
        {sections.map((section, i) => (
          <Fragment key={section[0]?.key ?? i}>
            {i > 0 && <Menu.Divider />}
            {section.map((entry) => (
              <Menu.Item key={entry.key} data-tab-menu-item={entry.key} disabled={entry.disabled} onClick={() => run(entry)}>
                {t(entry.labelKey)}
              </Menu.Item>
            ))}
          </Fragment>
        ))}
      </div>
    </RowContextMenu>
  );
}

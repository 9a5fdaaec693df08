import { CloseButton, Menu, TextInput } from '@mantine/core';
import { useCallback, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { isItemPinned, isSectionPinned, searchSettings, settingsCatalog } from '../../domain/settings-screen';
import { usePlatformAdapter } from '../../platform/adapter';
import { isAndroid, isDesktopRuntime } from '../../platform/runtime';
import { Icon } from '../../platform/theme';
import { IconButton } from '../kit/IconButton';
import { GLYPHS } from '../kit/icons';
import { RowContextMenu, useRowContextMenu } from '../menus';
import { renameDevice, useDeviceName } from './deviceName';
import { ScreenshotsSettings } from './screenshots/ScreenshotsSettings';
import { SettingsItemList } from './SettingsItemList';
import { SettingsSectionBlock } from './SettingsSectionBlock';
import { useOpenFolder } from './useOpenFolder';
import { usePinnedSettings } from './usePinnedSettings';
import { useSettingsSwitches } from './useSettingsSwitches';
import './settings.css';

export interface SettingsPageProps {
  readonly editMode: boolean;
  readonly onToggleEditMode: () => void;
}

interface PinMenu {
  readonly x: number;
  readonly y: number;
  readonly sectionId: string;
  /** The item row the press was on, or null for the section. */
  readonly itemId: string | null;
}

/** Every setting, grouped in sections, with a search field, an edit mode and pinning. */
export function SettingsPage({ editMode, onToggleEditMode }: SettingsPageProps) {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  const [query, setQuery] = useState('');
  const [menu, setMenu] = useState<PinMenu | null>(null);
  const pins = usePinnedSettings();
  const deviceName = useDeviceName();
  const { switchValues, onToggleSwitch, visibility, system } = useSettingsSwitches('settings');
  const onOpenFolder = useOpenFolder();
  // The screenshots block sits under the drawings section, in the desktop build only.
  const screenshotsShown = visibility.drawingsEnabled && isDesktopRuntime() && !isAndroid();

  const shown = useMemo(() => searchSettings(settingsCatalog, query, (key) => t(key), visibility), [query, t, visibility]);

  const openMenu = useCallback((sectionId: string, x: number, y: number, target: EventTarget | null) => {
    const section = settingsCatalog.find((s) => s.id === sectionId);
    if (section === undefined || !section.pinnable) return;
    const row = target instanceof Element ? target.closest('[data-settings-item]') : null;
    const itemId = row?.getAttribute('data-settings-item') ?? null;
    const item = itemId === null ? undefined : section.items.find((i) => i.id === itemId);
    setMenu({ x, y, sectionId, itemId: item !== undefined && item.kind !== 'action' ? item.id : null });
  }, []);
  const rowMenu = useRowContextMenu({ onOpen: openMenu });

  const menuPinned =
    menu === null
      ? false
      : menu.itemId === null
        ? isSectionPinned(pins.entries, menu.sectionId)
        : isItemPinned(pins.entries, menu.sectionId, menu.itemId);
  const menuLabel =
    menu?.itemId == null
      ? t(menuPinned ? 'settings.unpinSection' : 'settings.pinSection')
      : t(menuPinned ? 'settings.unpinItem' : 'settings.pinItem');

  return (
    <div className="settingsPage" data-testid="settings-page" data-edit-mode={editMode || undefined}>
      <div className="settingsToolbar">
        <TextInput
          className="settingsSearch"
          size="xs"
          value={query}
          placeholder={t('settings.searchPlaceholder')}
          aria-label={t('settings.searchPlaceholder')}
          leftSection={<Icon codePoint={GLYPHS.search} size="sm" />}
          rightSection={query !== '' ? <CloseButton size="sm" aria-label={t('search.clear')} onClick={() => setQuery('')} /> : null}
          onChange={(event) => setQuery(event.currentTarget.value)}
        />
        <IconButton
          label={t(editMode ? 'settings.editModeOff' : 'settings.editModeOn')}
          glyph={editMode ? GLYPHS.check : GLYPHS.tune}
          active={editMode}
          onClick={onToggleEditMode}
          testId="settings-edit-mode"
        />
      </div>
      <div className="settingsScroll">
        {shown.length === 0 && <p className="settingsEmpty">{t('settings.noResults')}</p>}
        {shown.map(({ section, items }) => [
          <SettingsSectionBlock
            key={section.id}
            section={section}
            editMode={editMode}
            sectionPinned={isSectionPinned(pins.entries, section.id)}
            onToggleSectionPin={() => pins.toggleSection(section.id)}
            rowMenu={rowMenu}
          >
            <SettingsItemList
              section={section}
              items={items}
              editMode={editMode}
              isItemPinned={(itemId) => isItemPinned(pins.entries, section.id, itemId)}
              onToggleItemPin={(itemId) => pins.toggleItem(section.id, itemId)}
              deviceName={deviceName}
              onRenameDevice={(name) => renameDevice(adapter, name)}
              switchValues={switchValues}
              onToggleSwitch={onToggleSwitch}
              isGnome={system.isGnome}
              onOpenFolder={onOpenFolder}
            />
          </SettingsSectionBlock>,
          section.id === 'drawings' && screenshotsShown ? (
            <ScreenshotsSettings key="screenshots" editMode={editMode} isGnome={system.isGnome} />
          ) : null,
        ])}
      </div>
      {menu !== null && (
        <RowContextMenu x={menu.x} y={menu.y} onClose={() => setMenu(null)}>
          <Menu.Item
            data-settings-menu-item={menuPinned ? 'unpin' : 'pin'}
            onClick={() => {
              if (menu.itemId === null) pins.toggleSection(menu.sectionId);
              else pins.toggleItem(menu.sectionId, menu.itemId);
            }}
          >
            {menuLabel}
          </Menu.Item>
        </RowContextMenu>
      )}
    </div>
  );
}

import { useMantineColorScheme, type MantineColorScheme } from '@mantine/core';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { SettingsItem, SettingsSection } from '../../domain/settings-screen';
import { changeLanguage, isSupportedLanguage } from '../../locales';
import { usePlatformAdapter } from '../../platform/adapter';
import { useSetting, weekStartSetting } from '../../platform/settings';
import { GLYPHS } from '../kit/icons';
import { HotkeySettingField } from '../shortcuts/HotkeySettingField';
import { DeviceNameRow } from './DeviceNameRow';
import { PinButton } from './PinButton';
import { SettingsActionRow } from './SettingsActionRow';
import { SettingsChoiceRow } from './SettingsChoiceRow';
import { SettingsNumberRow } from './SettingsNumberRow';
import { SettingsSelectableRow } from './SettingsSelectableRow';
import { SettingsSwitchRow } from './SettingsSwitchRow';

export interface SettingsItemListProps {
  readonly section: SettingsSection;
  readonly items: readonly SettingsItem[];
  readonly editMode: boolean;
  readonly isItemPinned: (itemId: string) => boolean;
  readonly onToggleItemPin: (itemId: string) => void;
  readonly deviceName: string;
  readonly onRenameDevice: (name: string) => void;
  /** Switch id → on. */
  readonly switchValues: Readonly<Record<string, boolean>>;
  readonly onToggleSwitch: (id: string, on: boolean) => void;
  readonly isGnome: boolean;
  /** Opens an action item's folder; absent outside the desktop build. */
  readonly onOpenFolder?: (itemId: string) => void;
}

const THEME_GLYPHS: Readonly<Record<string, number>> = { light: GLYPHS.lightMode, dark: GLYPHS.darkMode, auto: GLYPHS.autoMode };

/** The rows of one section's items, each marked with `data-settings-item`. */
export function SettingsItemList(props: SettingsItemListProps) {
  const { section, items, editMode, isItemPinned, onToggleItemPin } = props;
  const { t } = useTranslation();
  return (
    <div className="settingsItems">
      {items.map((item) => {
        const pin =
          editMode && item.kind !== 'action' ? (
            <PinButton pinned={isItemPinned(item.id)} onToggle={() => onToggleItemPin(item.id)} />
          ) : null;
        if (item.kind === 'hotkey') {
          return (
            <HotkeySettingField
              key={item.id}
              action="quick-note"
              label={t('settings.quickNoteHotkeyLabel')}
              isGnome={props.isGnome}
              leading={pin}
              settingsItemId={item.id}
              editMode={editMode}
            />
          );
        }
        return (
          <div key={item.id} className="settingsRow" data-settings-item={item.id} data-kind={item.kind}>
            {pin}
            <ItemControl {...props} sectionId={section.id} item={item} />
          </div>
        );
      })}
    </div>
  );
}

function ItemControl({
  sectionId,
  item,
  editMode,
  deviceName,
  onRenameDevice,
  switchValues,
  onToggleSwitch,
  isGnome,
  onOpenFolder,
}: SettingsItemListProps & { readonly sectionId: string; readonly item: SettingsItem }): ReactNode {
  const { t } = useTranslation();
  const gnome = (key: string | undefined, gnomeKey: string | undefined) => {
    const chosen = isGnome && gnomeKey !== undefined ? gnomeKey : key;
    return chosen === undefined ? null : t(chosen);
  };
  const label = gnome(item.labelKey, item.labelGnomeKey) ?? '';
  const tooltip = gnome(item.tooltipKey, item.tooltipGnomeKey);
  switch (item.kind) {
    case 'switch':
      return (
        <SettingsSwitchRow
          label={label}
          tooltip={tooltip}
          checked={switchValues[item.id] === true}
          disabled={editMode}
          onChange={(on) => onToggleSwitch(item.id, on)}
        />
      );
    case 'number':
      return item.numberConfig === undefined ? null : (
        <SettingsNumberRow label={label} tooltip={tooltip} config={item.numberConfig} disabled={editMode} />
      );
    case 'choice':
      return item.choiceConfig === undefined ? null : (
        <SettingsChoiceRow label={label} tooltip={tooltip} config={item.choiceConfig} disabled={editMode} />
      );
    case 'action':
      return (
        <SettingsActionRow
          label={label}
          tooltip={tooltip}
          placeholder={item.actionConfig === undefined ? '' : t(item.actionConfig.placeholderKey)}
          disabled={editMode}
          onOpen={onOpenFolder === undefined ? undefined : () => onOpenFolder(item.id)}
        />
      );
    case 'hotkey':
      return null;
    case 'row':
      if (sectionId === 'profile') return <DeviceNameRow name={deviceName} editMode={editMode} onRename={onRenameDevice} />;
      return <SelectableItem sectionId={sectionId} itemId={item.id} label={label} disabled={editMode} />;
  }
}

function SelectableItem({ sectionId, itemId, label, disabled }: { sectionId: string; itemId: string; label: string; disabled: boolean }) {
  const adapter = usePlatformAdapter();
  const { i18n } = useTranslation();
  const { colorScheme, setColorScheme } = useMantineColorScheme();
  const weekStart = useSetting(weekStartSetting);
  let selected = false;
  let onSelect = () => {};
  if (sectionId === 'theme') {
    selected = colorScheme === itemId;
    onSelect = () => setColorScheme(itemId as MantineColorScheme);
  } else if (sectionId === 'language') {
    selected = i18n.language === itemId;
    onSelect = () => {
      if (isSupportedLanguage(itemId))
        changeLanguage(itemId, adapter).catch((err: unknown) => console.error('[settings] failed to change the language', err));
    };
  } else if (sectionId === 'week-start') {
    selected = weekStart === itemId;
    onSelect = () => weekStartSetting.set(adapter, itemId === 'sunday' ? 'sunday' : 'monday');
  }
  return (
    <SettingsSelectableRow
      label={label}
      glyph={sectionId === 'theme' ? THEME_GLYPHS[itemId] : undefined}
      selected={selected}
      disabled={disabled}
      onSelect={onSelect}
    />
  );
}

import { UnstyledButton } from '@mantine/core';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { profileBlocks, readPinnedSettings } from '../../domain/settings-screen';
import { usePlatformAdapter } from '../../platform/adapter';
import { Icon } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';
import { renameDevice, useDeviceName } from './deviceName';
import { SettingsItemList } from './SettingsItemList';
import { useSettingsSwitches } from './useSettingsSwitches';
import './settings.css';

const never = () => false;
const nothing = () => {};

/** The pinned sections and items, then the way to the settings page. No edit mode here. */
export function ProfilePage({ onOpenSettings }: { readonly onOpenSettings: () => void }) {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  const entries = useMemo(() => readPinnedSettings(adapter), [adapter]);
  const deviceName = useDeviceName();
  const { switchValues, onToggleSwitch, visibility, system } = useSettingsSwitches('profile');
  const blocks = profileBlocks(entries, visibility);

  return (
    <div className="settingsPage" data-testid="profile-page">
      <div className="settingsScroll">
        {blocks.length === 0 && <p className="settingsEmpty">{t('settings.noPinnedSections')}</p>}
        {blocks.map((block) => (
          <section key={block.key} className="settingsBlock" data-profile-entry={block.key}>
            {block.titleSection !== null && (
              <div className="settingsBlockHeader">
                <h3 className="settingsBlockTitle">{t(block.titleSection.titleKey)}</h3>
              </div>
            )}
            <SettingsItemList
              section={block.section}
              items={block.items}
              editMode={false}
              isItemPinned={never}
              onToggleItemPin={nothing}
              deviceName={deviceName}
              onRenameDevice={(name) => renameDevice(adapter, name)}
              switchValues={switchValues}
              onToggleSwitch={onToggleSwitch}
              isGnome={system.isGnome}
            />
          </section>
        ))}
        <div className="settingsDivider" />
        <UnstyledButton className="settingsNavButton" onClick={onOpenSettings} data-testid="profile-open-settings">
          <Icon codePoint={GLYPHS.settings} size="md" />
          <span>{t('profileMenu.settings')}</span>
        </UnstyledButton>
      </div>
    </div>
  );
}

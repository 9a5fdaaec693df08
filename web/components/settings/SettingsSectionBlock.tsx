import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { SettingsSection } from '../../domain/settings-screen';
import { touchMenuProps, type RowContextMenuApi } from '../menus';
import { PinButton } from './PinButton';

export interface SettingsSectionBlockProps {
  readonly section: SettingsSection;
  readonly editMode: boolean;
  readonly sectionPinned: boolean;
  readonly onToggleSectionPin: () => void;
  /** Right click and long press on a pinnable section open its pin menu. */
  readonly rowMenu: RowContextMenuApi | null;
  readonly children: ReactNode;
}

/** One section of the settings page: its title (with the pin button in edit mode) and its rows. */
export function SettingsSectionBlock({
  section,
  editMode,
  sectionPinned,
  onToggleSectionPin,
  rowMenu,
  children,
}: SettingsSectionBlockProps) {
  const { t } = useTranslation();
  const menuProps = rowMenu !== null && section.pinnable ? touchMenuProps(rowMenu.touchMenu, section.id) : {};
  return (
    <section
      className="settingsBlock"
      data-settings-section={section.id}
      onContextMenu={rowMenu !== null && section.pinnable ? (event) => rowMenu.handleContextMenu(section.id, event) : undefined}
      {...menuProps}
    >
      <div className="settingsBlockHeader">
        <h3 className="settingsBlockTitle">{t(section.titleKey)}</h3>
        {editMode && section.pinnable && <PinButton section pinned={sectionPinned} onToggle={onToggleSectionPin} />}
      </div>
      {children}
    </section>
  );
}

import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useDeviceName } from '../settings/deviceName';
import { ProfilePage } from '../settings/ProfilePage';
import { SettingsPage } from '../settings/SettingsPage';
import { CollapseToggle, SidebarHeader } from './SidebarHeader';
import { SidebarNav } from './SidebarNav';
import type { SidebarNavItem, SidebarPage } from './sidebarNavItems';
import { useFloatingPhase, useSidebarDismiss } from './useFloatingSidebar';

export interface SidebarProps {
  readonly iconOnly: boolean;
  readonly canPermanentlyExpand: boolean;
  /** In icon-only mode: the full sidebar floats over the content. */
  readonly floatingOpen: boolean;
  readonly onFloatingChange: (open: boolean) => void;
  readonly onToggleCollapse: () => void;
  readonly page: SidebarPage;
  readonly onSetPage: (page: SidebarPage) => void;
  readonly items: readonly SidebarNavItem[];
  readonly isActive: (item: SidebarNavItem) => boolean;
  readonly onActivate: (item: SidebarNavItem) => void;
}

const SUB_PAGES: ReadonlySet<SidebarPage> = new Set(['profile', 'settings', 'tags', 'filters', 'colors']);

/**
 * The sidebar: docked with labels, docked as an icon rail, or floating over the content with a
 * scrim. Its header carries the profile trigger and the collapse toggle (in the footer without
 * labels); below come the navigation items.
 */
export function Sidebar({
  iconOnly,
  canPermanentlyExpand,
  floatingOpen,
  onFloatingChange,
  onToggleCollapse,
  page,
  onSetPage,
  items,
  isActive,
  onActivate,
}: SidebarProps) {
  const { t } = useTranslation();
  const deviceName = useDeviceName();
  // The settings' edit mode lasts until the sidebar returns to its navigation.
  const [settingsEditMode, setSettingsEditMode] = useState(false);
  useEffect(() => {
    if (page !== 'settings') setSettingsEditMode(false);
  }, [page]);
  const ref = useRef<HTMLElement | null>(null);
  const onSubPage = SUB_PAGES.has(page);
  const floating = iconOnly && (floatingOpen || onSubPage);
  const phase = useFloatingPhase(floating);
  const showLabels = !iconOnly || phase !== 'docked';

  useSidebarDismiss(floating || onSubPage, floating, ref, () => {
    if (onSubPage) onSetPage('nav');
    onFloatingChange(false);
  });

  const className = [
    'sidebar',
    phase === 'docked' ? 'sidebarDocked' : 'sidebarFloating',
    iconOnly && phase === 'docked' ? 'sidebarIconOnly' : '',
    phase === 'closing' ? 'sidebarClosing' : '',
  ]
    .filter(Boolean)
    .join(' ');

  const toggle = <CollapseToggle expanded={showLabels} onToggle={onToggleCollapse} />;
  return (
    <>
      {phase !== 'docked' && (
        <div
          className={phase === 'closing' ? 'sidebarScrim sidebarScrimClosing' : 'sidebarScrim'}
          onClick={() => onFloatingChange(false)}
        />
      )}
      {phase !== 'docked' && <div className="sidebarRailSpacer" aria-hidden="true" />}
      <aside
        ref={ref}
        className={className}
        data-testid="sidebar"
        data-icon-only={iconOnly || undefined}
        data-can-expand={canPermanentlyExpand || undefined}
      >
        <SidebarHeader
          deviceName={deviceName}
          showLabels={showLabels}
          collapseToggle={toggle}
          onOpenProfile={() => onSetPage('profile')}
          subPage={
            page === 'profile'
              ? { title: deviceName, onBack: () => onSetPage('nav') }
              : page === 'settings'
                ? { title: t('settings.title'), onBack: () => onSetPage('nav') }
                : undefined
          }
        />
        {page === 'profile' ? (
          <ProfilePage onOpenSettings={() => onSetPage('settings')} />
        ) : page === 'settings' ? (
          <SettingsPage editMode={settingsEditMode} onToggleEditMode={() => setSettingsEditMode((on) => !on)} />
        ) : (
          <SidebarNav
            items={items}
            isActive={isActive}
            iconOnly={!showLabels}
            onActivate={(item) => {
              onActivate(item);
              if (floating) onFloatingChange(false);
            }}
          />
        )}
        {!showLabels && <div className="sidebarFooter">{toggle}</div>}
      </aside>
    </>
  );
}

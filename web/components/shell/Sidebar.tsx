import { memo, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useDeviceName } from '../settings/deviceName';
import { ProfilePage } from '../settings/ProfilePage';
import { SettingsPage } from '../settings/SettingsPage';
import { CollapseToggle, SidebarHeader } from './SidebarHeader';
import { SidebarNav } from './SidebarNav';
import { SidebarSections } from './SidebarSections';
import { isManagementPage, MANAGEMENT_PAGES, SidebarSubPage } from './SidebarSubPage';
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
  /** A pinned filter, tag or colour was chosen: the list comes back and the sidebar shows its navigation. */
  readonly onShowList: () => void;
}

const SUB_PAGES: ReadonlySet<SidebarPage> = new Set(['profile', 'settings', 'tags', 'filters', 'colors']);

/**
 * The sidebar: docked with labels, docked as an icon rail, or floating over the content with a
 * scrim. Its header carries the profile trigger and the collapse toggle (in the footer without
 * labels); below come the navigation items.
 */
export const Sidebar = memo(function Sidebar({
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
  onShowList,
}: SidebarProps) {
  const { t } = useTranslation();
  const deviceName = useDeviceName();
  const ref = useRef<HTMLElement | null>(null);
  const onSubPage = SUB_PAGES.has(page);
  const floating = iconOnly && (floatingOpen || onSubPage);
  const phase = useFloatingPhase(floating);
  const showLabels = !iconOnly || phase !== 'docked';
  // A sub-page's edit mode (settings, tags, filters, colours) lasts while that page shows.
  const [editMode, setEditMode] = useState(false);
  useEffect(() => {
    setEditMode(false);
  }, [page]);
  const subPageTitle = isManagementPage(page)
    ? t(MANAGEMENT_PAGES[page])
    : page === 'profile'
      ? deviceName
      : page === 'settings'
        ? t('settings.title')
        : null;
  const showList = () => {
    onShowList();
    if (!floating) return;
    if (onSubPage) onSetPage('nav');
    onFloatingChange(false);
  };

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
          subPage={subPageTitle === null ? undefined : { title: subPageTitle, onBack: () => onSetPage('nav') }}
        />
        {isManagementPage(page) ? (
          <SidebarSubPage page={page} editMode={editMode} onToggleEditMode={() => setEditMode((on) => !on)} onShowList={showList} />
        ) : page === 'profile' ? (
          <ProfilePage onOpenSettings={() => onSetPage('settings')} />
        ) : page === 'settings' ? (
          <SettingsPage editMode={editMode} onToggleEditMode={() => setEditMode((on) => !on)} />
        ) : (
          <div className="sidebarNavScroll">
            <SidebarNav
              items={items}
              isActive={isActive}
              iconOnly={!showLabels}
              onActivate={(item) => {
                onActivate(item);
                if (floating) onFloatingChange(false);
              }}
            />
            <SidebarSections showLabels={showLabels} onOpenPage={onSetPage} onShowList={showList} />
          </div>
        )}
        {!showLabels && <div className="sidebarFooter">{toggle}</div>}
      </aside>
    </>
  );
});

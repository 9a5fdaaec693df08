import { useEffect, useMemo, useRef, useState } from 'react';
import { usePlatformAdapter } from '../../platform/adapter';
import { readDeviceName } from '../../platform/settings';
import { CollapseToggle, SidebarHeader } from './SidebarHeader';
import { SidebarNav } from './SidebarNav';
import { SidebarSections } from './SidebarSections';
import { isManagementPage, MANAGEMENT_PAGES, SidebarSubPage } from './SidebarSubPage';
import { SidebarSubPageHeader } from './SidebarSubPageHeader';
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
  onShowList,
}: SidebarProps) {
  const adapter = usePlatformAdapter();
  const deviceName = useMemo(() => readDeviceName(adapter), [adapter]);
  const ref = useRef<HTMLElement | null>(null);
  const onSubPage = SUB_PAGES.has(page);
  const floating = iconOnly && (floatingOpen || onSubPage);
  const phase = useFloatingPhase(floating);
  const showLabels = !iconOnly || phase !== 'docked';
  // The management pages' edit mode lasts until the sidebar returns to its navigation.
  const [editMode, setEditMode] = useState(false);
  useEffect(() => {
    if (!onSubPage) setEditMode(false);
  }, [onSubPage]);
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
        {isManagementPage(page) ? (
          <>
            <SidebarSubPageHeader
              titleKey={MANAGEMENT_PAGES[page]}
              onBack={() => onSetPage('nav')}
              collapseToggle={showLabels ? toggle : null}
            />
            <SidebarSubPage page={page} editMode={editMode} onToggleEditMode={() => setEditMode((on) => !on)} onShowList={showList} />
          </>
        ) : (
          <>
            <SidebarHeader deviceName={deviceName} showLabels={showLabels} collapseToggle={toggle} />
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
          </>
        )}
        {!showLabels && <div className="sidebarFooter">{toggle}</div>}
      </aside>
    </>
  );
}

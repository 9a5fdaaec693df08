import { UnstyledButton } from '@mantine/core';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../kit/IconButton';
import { GLYPHS } from '../kit/icons';
import { BrandMark } from './BrandMark';
import { tooltipProps } from '../../platform/theme';

export interface SidebarHeaderProps {
  readonly deviceName: string;
  readonly showLabels: boolean;
  /** Opens the profile page; absent while the build has no profile page. */
  readonly onOpenProfile?: () => void;
  /** The collapse toggle stands here while labels are shown. */
  readonly collapseToggle: ReactNode;
  /** On a sub-page: its title and the way back to the navigation, instead of the profile trigger. */
  readonly subPage?: { readonly title: string; readonly onBack: () => void };
}

/** The profile trigger (brand mark and device name) and, with labels, the collapse toggle. */
export function SidebarHeader({ deviceName, showLabels, onOpenProfile, collapseToggle, subPage }: SidebarHeaderProps) {
  const { t } = useTranslation();
  if (subPage !== undefined) {
    return (
      <div className="sidebarHeader" data-sub-page="">
        <IconButton label={t('actions.back')} glyph={GLYPHS.arrowBack} onClick={subPage.onBack} testId="sidebar-back" />
        <span className="sidebarSubPageTitle" {...tooltipProps(subPage.title)}>
          {subPage.title}
        </span>
        {showLabels && collapseToggle}
      </div>
    );
  }
  const content = (
    <>
      <BrandMark size={showLabels ? 28 : 24} />
      {showLabels && <span className="sidebarProfileName">{deviceName}</span>}
    </>
  );
  return (
    <div className="sidebarHeader">
      {onOpenProfile !== undefined ? (
        <UnstyledButton className="sidebarProfile" onClick={onOpenProfile} aria-label={deviceName}>
          {content}
        </UnstyledButton>
      ) : (
        <div className="sidebarProfile" {...tooltipProps(deviceName, 'right')}>
          {content}
        </div>
      )}
      {showLabels && collapseToggle}
    </div>
  );
}

/** The toggle between the full sidebar and its icon rail. */
export function CollapseToggle({ expanded, onToggle }: { readonly expanded: boolean; readonly onToggle: () => void }) {
  const { t } = useTranslation();
  return (
    <IconButton
      label={expanded ? t('actions.collapseSidebar') : t('actions.expandSidebar')}
      glyph={GLYPHS.collapse}
      className={expanded ? 'sidebarCollapseToggle' : 'sidebarCollapseToggle sidebarCollapseToggleTurned'}
      tooltipPosition="right"
      onClick={onToggle}
      testId="sidebar-collapse"
    />
  );
}

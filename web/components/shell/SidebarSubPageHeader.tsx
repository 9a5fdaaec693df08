import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../common/IconButton';
import { GLYPHS } from '../icons';

export interface SidebarSubPageHeaderProps {
  /** The text key of the page's title. */
  readonly titleKey: string;
  readonly onBack: () => void;
  /** The collapse toggle, at the header's end. */
  readonly collapseToggle: ReactNode;
}

/** A sub-page's header: "Back" to the navigation and the page's title. */
export function SidebarSubPageHeader({ titleKey, onBack, collapseToggle }: SidebarSubPageHeaderProps) {
  const { t } = useTranslation();
  return (
    <div className="sidebarHeader sidebarSubHeader">
      <IconButton label={t('actions.back')} glyph={GLYPHS.arrowBack} tooltipPosition="right" onClick={onBack} testId="sidebar-back" />
      <span className="sidebarSubTitle">{t(titleKey)}</span>
      {collapseToggle}
    </div>
  );
}

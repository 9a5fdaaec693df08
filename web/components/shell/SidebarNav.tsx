import { UnstyledButton } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { Icon, tooltipProps } from '../../platform/theme';
import type { SidebarNavItem } from './sidebarNavItems';

export interface SidebarNavProps {
  readonly items: readonly SidebarNavItem[];
  readonly isActive: (item: SidebarNavItem) => boolean;
  readonly onActivate: (item: SidebarNavItem) => void;
  /** Icons only: every item gets its label as a tooltip on the right. */
  readonly iconOnly: boolean;
}

export function SidebarNav({ items, isActive, onActivate, iconOnly }: SidebarNavProps) {
  const { t } = useTranslation();
  return (
    <nav className="sidebarNav" aria-label={t('nav.notes')}>
      {items.map((item) => {
        if (item.kind === 'divider') return <div key={item.key} className="sidebarDivider" role="separator" />;
        const label = t(item.labelKey);
        const active = isActive(item);
        return (
          <UnstyledButton
            key={item.key}
            {...(iconOnly ? tooltipProps(label, 'right') : {})}
            className="sidebarNavItem"
            data-active={active || undefined}
            data-nav-item={item.key}
            aria-current={active ? 'page' : undefined}
            aria-label={iconOnly ? label : undefined}
            onClick={() => onActivate(item)}
          >
            <Icon codePoint={item.glyph} size="lg" filled={active} />
            {!iconOnly && <span className="sidebarNavLabel">{label}</span>}
          </UnstyledButton>
        );
      })}
    </nav>
  );
}

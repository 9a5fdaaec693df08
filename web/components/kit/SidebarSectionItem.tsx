import { UnstyledButton } from '@mantine/core';
import type { ReactNode } from 'react';
import { tooltipProps } from '../../platform/theme';

export interface SidebarSectionItemProps {
  /** The accessible name; the label with labels shown, the tooltip on the rail. */
  readonly name: string;
  readonly icon: ReactNode;
  readonly active: boolean;
  readonly onClick: () => void;
  readonly showLabels: boolean;
  /** Marks the entry for tests and styles (e.g. `data-sidebar-tag`). */
  readonly dataAttributes?: Readonly<Record<`data-${string}`, string>>;
}

/** One entry of a pinned section of the sidebar (a filter, a tag, a colour). */
export function SidebarSectionItem({ name, icon, active, onClick, showLabels, dataAttributes }: SidebarSectionItemProps) {
  return (
    <UnstyledButton
      {...(showLabels ? {} : tooltipProps(name, 'right'))}
      className="sidebarNavItem sidebarSectionItem"
      data-active={active || undefined}
      aria-pressed={active}
      aria-label={name}
      onClick={onClick}
      {...dataAttributes}
    >
      {icon}
      {showLabels && <span className="sidebarNavLabel">{name}</span>}
    </UnstyledButton>
  );
}

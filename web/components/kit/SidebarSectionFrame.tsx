import { UnstyledButton } from '@mantine/core';
import { useState, type ReactNode } from 'react';
import { Icon, tooltipProps } from '../../platform/theme';
import { SIDEBAR_GLYPHS } from './sidebarGlyphs';

export interface SidebarSectionFrameProps {
  /** The header with labels ("Tags"). */
  readonly title: string;
  readonly showLabels: boolean;
  /** The link to the management page ("All tags →"), also the rail button's tooltip. */
  readonly allLabel: string;
  /** The glyph of the rail's management button. */
  readonly allGlyph: number;
  readonly onOpenManagement: () => void;
  /** Shown with labels instead of the entries when there are none. */
  readonly emptyText: string;
  readonly isEmpty: boolean;
  /** Names the section for tests (`data-sidebar-section`). */
  readonly sectionKey: string;
  /** The entries (`SidebarSectionItem`s). */
  readonly children?: ReactNode;
}

/**
 * A pinned section of the sidebar's navigation page. With labels: a foldable header (the fold is
 * not stored), the entries or a hint, and the link to the management page. As an icon rail: a
 * button to the management page, then the entries.
 */
export function SidebarSectionFrame({
  title,
  showLabels,
  allLabel,
  allGlyph,
  onOpenManagement,
  emptyText,
  isEmpty,
  sectionKey,
  children,
}: SidebarSectionFrameProps) {
  const [folded, setFolded] = useState(false);
  if (!showLabels) {
    return (
      <div className="sidebarSection sidebarSectionRail" data-sidebar-section={sectionKey}>
        <div className="sidebarDivider" role="separator" />

        <UnstyledButton
          {...tooltipProps(allLabel, 'right')}
          className="sidebarNavItem"
          aria-label={allLabel}
          onClick={onOpenManagement}
          data-section-all=""
        >
          <Icon codePoint={allGlyph} size="lg" />
        </UnstyledButton>

        {children}
      </div>
    );
  }
  return (
    <section className="sidebarSection" data-sidebar-section={sectionKey} aria-label={title}>
      <div className="sidebarDivider" role="separator" />
      <UnstyledButton className="sidebarSectionHeader" aria-expanded={!folded} onClick={() => setFolded((f) => !f)}>
        <span className="sidebarSectionTitle">{title}</span>
        <Icon
          codePoint={SIDEBAR_GLYPHS.expand}
          size="md"
          className={folded ? 'sidebarSectionChevron sidebarSectionChevronFolded' : 'sidebarSectionChevron'}
        />
      </UnstyledButton>
      {!folded && (
        <div className="sidebarSectionBody">
          {isEmpty ? <div className="sidebarSectionHint">{emptyText}</div> : children}
          <UnstyledButton className="sidebarSectionAll" onClick={onOpenManagement} data-section-all="">
            {allLabel}
          </UnstyledButton>
        </div>
      )}
    </section>
  );
}

import { UnstyledButton } from '@mantine/core';
import { useMemo, useRef, useState, type CSSProperties, type KeyboardEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../kit/IconButton';
import type { FilterPanelSpec } from '../filters/usePlaceFilterPanel';
import { GLYPHS } from '../kit/icons';
import { FilterPanelToggle } from './FilterPanelToggle';
import { ReserveCell } from './ReserveCell';
import { SearchField, type SearchFieldSpec } from './SearchField';
import { SEARCH_EXPAND_BELOW_PX, searchZoneMinimum } from './topbarLadder';
import { usePlaceholderWidth } from './usePlaceholderWidth';
import { useTopBarLadder } from './useTopBarLadder';
import { useWholeActions } from './useWholeActions';

export interface ScopeAllToggle {
  readonly label: string;
  readonly count: number;
  /** In a place with a filter panel the frame opens it on the include-archive chip. */
  readonly onActivate?: () => void;
}

export interface TopBarProps {
  readonly leftIcon?: ReactNode;
  /** The title: plain text hides from step 2 on (mark it `ladderHideFrom2`). */
  readonly leftSlot: ReactNode;
  readonly scopeAll?: ScopeAllToggle | null;
  readonly search: SearchFieldSpec;
  readonly rightActions?: ReactNode;
  readonly primaryAction?: ReactNode;
  readonly reserveRightActions?: ReactNode;
  readonly reservePrimaryAction?: ReactNode;
  /** Shown instead of the bar's blocks while a selection is active. */
  readonly selectionBar?: ReactNode;
  readonly onKeyDown?: (event: KeyboardEvent<HTMLElement>) => void;
  /** The place's filter panel under the bar, with its toggle beside the search field. */
  readonly filterPanel?: FilterPanelSpec | null;
}

/**
 * The place's top bar: icon and title on the left, the search field in the middle, the actions on
 * the right. It gives way step by step as it gets narrow (see the collapse ladder).
 */
export function TopBar({
  leftIcon,
  leftSlot,
  scopeAll,
  search,
  rightActions,
  primaryAction,
  reserveRightActions,
  reservePrimaryAction,
  selectionBar,
  onKeyDown,
  filterPanel = null,
}: TopBarProps) {
  const { t } = useTranslation();
  const barRef = useRef<HTMLElement | null>(null);
  const leftRef = useRef<HTMLDivElement | null>(null);
  const rightRef = useRef<HTMLDivElement | null>(null);
  const rightShownRef = useRef<HTMLDivElement | null>(null);
  const rightCellRef = useRef<HTMLDivElement | null>(null);
  const searchZoneRef = useRef<HTMLDivElement | null>(null);
  const iconButtonRef = useRef<HTMLButtonElement | null>(null);
  const [expanded, setExpanded] = useState(false);
  const refs = useMemo(() => ({ bar: barRef, left: leftRef, right: rightRef, rightShown: rightShownRef }), []);
  const ladder = useTopBarLadder(refs, expanded || selectionBar != null);
  const step = ladder.step;
  useWholeActions(rightCellRef, rightShownRef, searchZoneRef, step === 5 && selectionBar == null);
  const panelOpen = filterPanel?.open === true && selectionBar == null;
  // The field never gets narrower than its placeholder: the bar gives way a step instead.
  const placeholderWidth = usePlaceholderWidth(searchZoneRef, `${search.placeholder}\n${search.showClear}`);

  const hasRight = rightActions != null || reserveRightActions != null;
  const hasPrimary = primaryAction != null || reservePrimaryAction != null;
  const separator = hasRight && hasPrimary ? (primaryAction != null && rightActions != null ? 'visible' : 'invisible') : null;

  const onSearchFocus = () => {
    const width = searchZoneRef.current?.getBoundingClientRect().width ?? Number.POSITIVE_INFINITY;
    if (width < SEARCH_EXPAND_BELOW_PX || step === 5) setExpanded(true);
  };
  const onSearchKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Escape' && expanded) {
      event.preventDefault();
      setExpanded(false);
      if (step === 5) requestAnimationFrame(() => iconButtonRef.current?.focus());
    }
  };
  const focusField = () => {
    setExpanded(true);
    const input = searchZoneRef.current?.querySelector('input');
    requestAnimationFrame(() => input?.focus());
  };

  return (
    <div
      className="topBarHost"
      data-filter-panel-open={panelOpen || undefined}
      onKeyDown={(event) => {
        if (event.key === 'Escape' && panelOpen && !event.defaultPrevented) {
          event.preventDefault();
          filterPanel?.onOpenChange(false);
          return;
        }
        onKeyDown?.(event);
      }}
      onBlur={(event) => {
        if (!panelOpen || filterPanel?.ignoreBlur) return;
        // Blur of a dialog the panel opened reaches here through the portal: only the bar's own elements count.
        if (!event.currentTarget.contains(event.target as Node)) return;
        const next = event.relatedTarget as Node | null;
        if (next !== null && event.currentTarget.contains(next)) return;
        if (next instanceof Element && next.closest('[data-portal], .mantine-Popover-dropdown, [role="dialog"]')) return;
        filterPanel?.onOpenChange(false);
      }}
    >
      <header ref={barRef} className="topBar" data-ladder-step={step} data-search-expanded={expanded || undefined} data-testid="top-bar">
        {selectionBar != null ? (
          selectionBar
        ) : (
          <>
            <div ref={leftRef} className="topBarLeft" data-island-facet-toolbar={step >= 4 || undefined}>
              {leftIcon}
              <div className="topBarTitle">{leftSlot}</div>
              {scopeAll != null && (
                <UnstyledButton className="scopeAllToggle" onClick={scopeAll.onActivate} data-scope-all="">
                  <span className="ladderHideFrom2">{t('search.scopeAll.name', { label: scopeAll.label, count: scopeAll.count })}</span>
                </UnstyledButton>
              )}
            </div>
            <div
              ref={searchZoneRef}
              className="topBarSearch"
              data-iconified={step === 5 && !expanded ? '' : undefined}
              style={{ flexBasis: step === 5 && !expanded ? undefined : searchZoneMinimum(step, 0) }}
            >
              {step === 5 && !expanded && (
                <IconButton
                  ref={iconButtonRef}
                  label={search.value !== '' ? t('search.collapsedWithQuery', { query: search.value }) : search.placeholder}
                  glyph={GLYPHS.search}
                  active={search.value !== ''}
                  onClick={focusField}
                />
              )}
              <div className="topBarSearchField" style={{ '--kelpa-search-need': `${placeholderWidth}px` } as CSSProperties}>
                <SearchField search={search} onFocus={onSearchFocus} onBlur={() => setExpanded(false)} onKeyDown={onSearchKeyDown} />
              </div>
              {expanded && <IconButton label={t('search.collapseSearch')} glyph={GLYPHS.close} onClick={() => setExpanded(false)} />}
              {filterPanel !== null && (
                <FilterPanelToggle
                  open={filterPanel.open}
                  active={filterPanel.active}
                  onToggle={() => filterPanel.onOpenChange(!filterPanel.open)}
                />
              )}
            </div>
            <div ref={rightRef} className="topBarRight">
              {hasRight && (
                <ReserveCell ref={rightCellRef} reserve={reserveRightActions} shownRef={rightShownRef} className="topBarRightActions">
                  {rightActions}
                </ReserveCell>
              )}
              {separator !== null && <span className="topBarSeparator" data-invisible={separator === 'invisible' || undefined} />}
              {hasPrimary && <ReserveCell reserve={reservePrimaryAction}>{primaryAction}</ReserveCell>}
            </div>
          </>
        )}
      </header>
      {filterPanel !== null && selectionBar == null && (
        <>
          <div
            className="filterBackdrop"
            data-backdrop-open={panelOpen || undefined}
            aria-hidden="true"
            onMouseDown={(event) => {
              event.preventDefault();
              filterPanel.onOpenChange(false);
            }}
          />
          <div className="filterPanelDropdown" data-open={panelOpen || undefined} hidden={!panelOpen} data-testid="filter-panel">
            {panelOpen && filterPanel.children}
          </div>
        </>
      )}
    </div>
  );
}

import { useRef, type KeyboardEvent, type MouseEvent, type ReactNode } from 'react';
import { currentPlatform } from '../../platform/runtime';
import { usePlaceFilterPanel, type PlaceChips } from '../filters/usePlaceFilterPanel';
import type { SearchFieldSpec } from './SearchField';
import { TopBar, type ScopeAllToggle } from './TopBar';
import { isFindShortcut } from './latinKey';
import './place.css';

export interface PlaceFrameProps {
  readonly icon?: ReactNode;
  readonly title: ReactNode;
  readonly scopeAll?: ScopeAllToggle | null;
  readonly search: Omit<SearchFieldSpec, 'inputRef'>;
  readonly rightActions?: ReactNode;
  readonly primaryAction?: ReactNode;
  readonly reserveRightActions?: ReactNode;
  readonly reservePrimaryAction?: ReactNode;
  /** Between the top bar and the content. */
  readonly beforeContent?: ReactNode;
  readonly children: ReactNode;
  readonly onContentMouseDown?: (event: MouseEvent<HTMLDivElement>) => void;
  readonly overlays?: ReactNode;
  /** Replaces the top bar's content while a selection is active. */
  readonly selectionBar?: ReactNode;
  /** The place's filter chips: the top bar gets the filter panel. */
  readonly chips?: PlaceChips;
}

/**
 * The island every list place lives in: the top bar with its search field, an optional strip
 * before the content, the content and its overlays. Ctrl+F anywhere in it focuses the search field.
 */
export function PlaceFrame({
  icon,
  title,
  scopeAll,
  search,
  rightActions,
  primaryAction,
  reserveRightActions,
  reservePrimaryAction,
  beforeContent,
  children,
  onContentMouseDown,
  overlays,
  selectionBar,
  chips,
}: PlaceFrameProps) {
  const inputRef = useRef<HTMLInputElement | null>(null);
  const filters = usePlaceFilterPanel(chips, inputRef);
  const onSearchKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    filters.onSearchKeyDown(event);
    if (!event.defaultPrevented) search.onKeyDown?.(event);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    if (event.defaultPrevented || !isFindShortcut(event, currentPlatform() === 'macos')) return;
    event.preventDefault();
    inputRef.current?.focus();
    inputRef.current?.select();
  };
  // In a place with chips the scope-all toggle leads to the option that widened the scope.
  const scopeAllToggle: ScopeAllToggle | null | undefined =
    scopeAll != null && filters.panel !== null
      ? {
          ...scopeAll,
          onActivate: () => {
            scopeAll.onActivate?.();
            filters.openOnIncludeArchive();
          },
        }
      : scopeAll;
  return (
    <main className="island placeFrame" onKeyDown={onKeyDown} data-testid="place-frame">
      <TopBar
        leftIcon={icon}
        leftSlot={title}
        scopeAll={scopeAllToggle}
        search={{ ...search, inputRef, onKeyDown: onSearchKeyDown }}
        rightActions={rightActions}
        primaryAction={primaryAction}
        reserveRightActions={reserveRightActions}
        reservePrimaryAction={reservePrimaryAction}
        selectionBar={selectionBar}
        filterPanel={filters.panel}
      />
      {beforeContent}
      <div className="placeContent" onMouseDown={onContentMouseDown}>
        {children}
      </div>
      {overlays}
    </main>
  );
}

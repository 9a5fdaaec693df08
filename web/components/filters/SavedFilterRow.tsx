import { UnstyledButton } from '@mantine/core';
import type { MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../../platform/theme';
import type { SavedFilter } from '../../stores/saved-filters-store';
import { IconButton } from '../kit/IconButton';
import type { RowTouchMenu } from '../menus';
import { MANAGEMENT_GLYPHS, ManageRow, SortableManageRow } from '../kit/management';
import { FilterNameInput } from './FilterNameInput';
import { FILTER_GLYPHS } from './filterGlyphs';

export interface SavedFilterRowProps {
  readonly filter: SavedFilter;
  readonly filters: readonly SavedFilter[];
  readonly editMode: boolean;
  readonly sortable: boolean;
  /** The filter is attached to the notes places. */
  readonly active: boolean;
  readonly drop: 'before' | 'after' | null;
  readonly renaming: boolean;
  readonly onStartRename: (id: string) => void;
  readonly onRename: (filter: SavedFilter, name: string) => void;
  readonly onStopRename: () => void;
  readonly onTogglePin: (filter: SavedFilter) => void;
  readonly onEditComposition: (filter: SavedFilter) => void;
  readonly onDelete: (filter: SavedFilter) => void;
  readonly onApply: (id: string) => void;
  readonly onContextMenu: (id: string, event: MouseEvent) => void;
  readonly touchMenu: RowTouchMenu;
}

/** One saved filter of the filters page: applied by a click; in edit mode pinned, renamed, edited, deleted. */
export function SavedFilterRow(props: SavedFilterRowProps) {
  const { t } = useTranslation();
  const { filter, editMode, renaming } = props;
  const Row = props.sortable ? SortableManageRow : ManageRow;
  return (
    <Row
      id={filter.id}
      testKey={filter.name}
      highlighted={props.active}
      drop={props.drop}
      onContextMenu={props.onContextMenu}
      touchMenu={props.touchMenu}
    >
      {editMode && (
        <IconButton
          label={filter.isPinned ? t('actions.unpin') : t('actions.pin')}
          glyph={MANAGEMENT_GLYPHS.pin}
          filled={filter.isPinned}
          active={filter.isPinned}
          size="sm"
          iconSize="md"
          onClick={() => props.onTogglePin(filter)}
          testId="saved-filter-pin"
        />
      )}
      {renaming ? (
        <>
          <Icon codePoint={FILTER_GLYPHS.savedFilter} size="md" className="manageRowIcon" />
          <FilterNameInput
            filter={filter}
            filters={props.filters}
            onRename={(name) => props.onRename(filter, name)}
            onDone={props.onStopRename}
          />
        </>
      ) : (
        <UnstyledButton
          className="manageRowName"
          aria-label={editMode ? `${t('savedFilters.rename')}: ${filter.name}` : filter.name}
          aria-current={props.active || undefined}
          data-saved-filter-name={filter.name}
          onClick={() => (editMode ? props.onStartRename(filter.id) : props.onApply(filter.id))}
        >
          <Icon codePoint={FILTER_GLYPHS.savedFilter} size="md" className="manageRowIcon" filled={props.active} />
          <span className="manageRowText">{filter.name}</span>
        </UnstyledButton>
      )}
      {editMode && !renaming && (
        <>
          <IconButton
            label={t('savedFilters.editComposition')}
            glyph={MANAGEMENT_GLYPHS.tune}
            size="sm"
            iconSize="md"
            onClick={() => props.onEditComposition(filter)}
            testId="saved-filter-edit-composition"
          />
          <IconButton
            label={t('actions.delete')}
            glyph={MANAGEMENT_GLYPHS.delete}
            size="sm"
            iconSize="md"
            onClick={() => props.onDelete(filter)}
            testId="saved-filter-delete"
          />
        </>
      )}
    </Row>
  );
}

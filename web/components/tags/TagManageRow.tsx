import { UnstyledButton } from '@mantine/core';
import type { MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { Tag } from '../../stores/tags-store';
import { Icon } from '../../platform/theme';
import { IconButton } from '../kit/IconButton';
import type { RowTouchMenu } from '../menus';
import { InlineNameInput } from '../kit/management/InlineNameInput';
import { MANAGEMENT_GLYPHS } from '../kit/management/managementGlyphs';
import { ManageRow, SortableManageRow } from '../kit/management/ManageRow';

export interface TagManageRowProps {
  readonly tag: Tag;
  readonly editMode: boolean;
  readonly sortable: boolean;
  readonly highlighted: boolean;
  readonly drop: 'before' | 'after' | null;
  readonly renaming: boolean;
  readonly onStartRename: (id: string) => void;
  readonly onCommitRename: (tag: Tag, text: string) => void;
  readonly onCancelRename: () => void;
  readonly onTogglePin: (tag: Tag) => void;
  readonly onDelete: (tag: Tag) => void;
  readonly onOpen: (id: string) => void;
  readonly onContextMenu: (id: string, event: MouseEvent) => void;
  readonly touchMenu: RowTouchMenu;
}

/** One tag of the tags page: in edit mode pin, rename and delete; otherwise it opens as a filter. */
export function TagManageRow(props: TagManageRowProps) {
  const { t } = useTranslation();
  const { tag, editMode, sortable, renaming } = props;
  const Row = sortable ? SortableManageRow : ManageRow;
  return (
    <Row
      id={tag.id}
      testKey={tag.name}
      highlighted={props.highlighted}
      drop={props.drop}
      onContextMenu={props.onContextMenu}
      touchMenu={props.touchMenu}
    >
      {editMode && (
        <IconButton
          label={tag.isPinned ? t('actions.unpin') : t('actions.pin')}
          glyph={MANAGEMENT_GLYPHS.pin}
          filled={tag.isPinned}
          active={tag.isPinned}
          size="sm"
          iconSize="md"
          onClick={() => props.onTogglePin(tag)}
        />
      )}
      {renaming ? (
        <>
          <Icon codePoint={MANAGEMENT_GLYPHS.tag} size="md" className="manageRowIcon" />
          <InlineNameInput
            value={tag.name}
            label={t('tags.namePlaceholder')}
            onCommit={(text) => props.onCommitRename(tag, text)}
            onCancel={props.onCancelRename}
          />
        </>
      ) : (
        <UnstyledButton
          className="manageRowName"
          data-tag-name={tag.name}
          onClick={() => (editMode ? props.onStartRename(tag.id) : props.onOpen(tag.id))}
        >
          <Icon codePoint={MANAGEMENT_GLYPHS.tag} size="md" className="manageRowIcon" filled={tag.isPinned && !editMode} />
          <span className="manageRowText">{tag.name}</span>
        </UnstyledButton>
      )}
      {editMode && !renaming && (
        <IconButton
          label={t('actions.delete')}
          glyph={MANAGEMENT_GLYPHS.delete}
          size="sm"
          iconSize="md"
          onClick={() => props.onDelete(tag)}
        />
      )}
    </Row>
  );
}

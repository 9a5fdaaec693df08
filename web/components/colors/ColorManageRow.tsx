import { UnstyledButton } from '@mantine/core';
import type { MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { ColorKey } from '../../domain/colors';
import { IconButton } from '../kit/IconButton';
import type { RowTouchMenu } from '../menus';
import { InlineNameInput, MANAGEMENT_GLYPHS, ManageRow, SortableManageRow } from '../kit/management';
import { ColorSwatch } from './ColorSwatch';

export interface ColorManageRowProps {
  readonly colorKey: ColorKey;
  readonly name: string;
  readonly pinned: boolean;
  /** A colour neither pinned nor carried by a note: shown, not opened. */
  readonly free: boolean;
  readonly editMode: boolean;
  readonly sortable: boolean;
  readonly highlighted: boolean;
  readonly drop: 'before' | 'after' | null;
  readonly renaming: boolean;
  readonly onStartRename: (key: ColorKey) => void;
  readonly onCommitRename: (key: ColorKey, text: string) => void;
  readonly onCancelRename: () => void;
  readonly onTogglePin: (key: ColorKey) => void;
  readonly onOpen: (key: ColorKey) => void;
  readonly onContextMenu: (id: string, event: MouseEvent) => void;
  readonly touchMenu: RowTouchMenu;
}

/** One colour of the colours page: in edit mode pin and rename; otherwise it opens as a filter. */
export function ColorManageRow(props: ColorManageRowProps) {
  const { t } = useTranslation();
  const { colorKey, name, pinned, free, editMode, renaming } = props;
  const Row = props.sortable ? SortableManageRow : ManageRow;
  const label = (
    <>
      <ColorSwatch colorKey={colorKey} size="sm" />
      <span className="manageRowText">{name}</span>
    </>
  );
  let body;
  if (renaming) {
    body = (
      <>
        <ColorSwatch colorKey={colorKey} size="sm" />
        <InlineNameInput
          value={name}
          label={t('colors.renamePlaceholder')}
          onCommit={(text) => props.onCommitRename(colorKey, text)}
          onCancel={props.onCancelRename}
        />
      </>
    );
  } else if (editMode) {
    body = (
      <UnstyledButton className="manageRowName" data-color-name={colorKey} onClick={() => props.onStartRename(colorKey)}>
        {label}
      </UnstyledButton>
    );
  } else if (free) {
    body = (
      <span className="manageRowName" data-inert="" data-color-name={colorKey}>
        {label}
      </span>
    );
  } else {
    body = (
      <UnstyledButton className="manageRowName" data-color-name={colorKey} onClick={() => props.onOpen(colorKey)}>
        {label}
      </UnstyledButton>
    );
  }
  return (
    <Row
      id={colorKey}
      testKey={colorKey}
      highlighted={props.highlighted}
      drop={props.drop}
      onContextMenu={props.onContextMenu}
      touchMenu={props.touchMenu}
    >
      {editMode && (
        <IconButton
          label={pinned ? t('actions.unpin') : t('actions.pin')}
          glyph={MANAGEMENT_GLYPHS.pin}
          filled={pinned}
          active={pinned}
          size="sm"
          iconSize="md"
          onClick={() => props.onTogglePin(colorKey)}
        />
      )}
      {body}
    </Row>
  );
}

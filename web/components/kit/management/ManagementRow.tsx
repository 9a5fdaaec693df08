import { UnstyledButton } from '@mantine/core';
import type { AriaAttributes, ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../IconButton';
import { MANAGEMENT_GLYPHS } from './managementGlyphs';
import { ManageRow, SortableManageRow, type ManageRowProps } from './ManageRow';

/** A button an edit-mode row shows after its name. */
interface ManagementRowAction {
  readonly label: string;
  readonly glyph: number;
  readonly onClick: () => void;
  readonly testId?: string;
}

export interface ManagementRowProps extends Omit<ManageRowProps, 'children'> {
  /** Dragged by its handle to a new place among the pinned rows. */
  readonly sortable: boolean;
  readonly editMode: boolean;
  readonly pinned: boolean;
  readonly onTogglePin: () => void;
  readonly pinTestId?: string;
  readonly name: string;
  /** The glyph or swatch before the name; drawn filled when asked. */
  readonly icon: (filled: boolean) => ReactNode;
  readonly iconFilled: boolean;
  /** What a click on the name does; absent, the name is shown and not a button. */
  readonly onNameClick?: () => void;
  /** The name's own marks (its data attribute, its accessible name). */
  readonly nameProps: Readonly<Record<`data-${string}`, string>> & AriaAttributes;
  /** The name field in place of the name while the row is renamed. */
  readonly renameField: ReactNode | null;
  /** The buttons after the name in edit mode. */
  readonly editActions?: readonly ManagementRowAction[];
}

/** One row of a management list (tags, colours, saved filters): in edit mode pin, rename and the row's own actions. */
export function ManagementRow({
  sortable,
  editMode,
  pinned,
  onTogglePin,
  pinTestId,
  name,
  icon,
  iconFilled,
  onNameClick,
  nameProps,
  renameField,
  editActions = [],
  ...frame
}: ManagementRowProps) {
  const { t } = useTranslation();
  const Row = sortable ? SortableManageRow : ManageRow;
  const label = (
    <>
      {icon(iconFilled)}
      <span className="manageRowText">{name}</span>
    </>
  );
  let body: ReactNode;
  if (renameField !== null) {
    body = (
      <>
        {icon(false)}
        {renameField}
      </>
    );
  } else if (onNameClick === undefined) {
    body = (
      <span className="manageRowName" data-inert="" {...nameProps}>
        {label}
      </span>
    );
  } else {
    body = (
      <UnstyledButton className="manageRowName" {...nameProps} onClick={onNameClick}>
        {label}
      </UnstyledButton>
    );
  }
  return (
    <Row {...frame}>
      {editMode && (
        <IconButton
          label={pinned ? t('actions.unpin') : t('actions.pin')}
          glyph={MANAGEMENT_GLYPHS.pin}
          filled={pinned}
          active={pinned}
          size="sm"
          iconSize="md"
          onClick={onTogglePin}
          {...(pinTestId === undefined ? {} : { testId: pinTestId })}
        />
      )}
      {body}
      {editMode &&
        renameField === null &&
        editActions.map((action) => (
          <IconButton
            key={action.glyph}
            label={action.label}
            glyph={action.glyph}
            size="sm"
            iconSize="md"
            onClick={action.onClick}
            {...(action.testId === undefined ? {} : { testId: action.testId })}
          />
        ))}
    </Row>
  );
}

import { CloseButton, TextInput } from '@mantine/core';
import { DndContext } from '@dnd-kit/core';
import { SortableContext, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { useMemo, type KeyboardEvent, type ReactNode, type Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../IconButton';
import { MANAGEMENT_GLYPHS } from './managementGlyphs';
import type { SortableSections } from '../sortable';
import './management.css';

/** The create button of a page whose field also names a new entry; Enter in the field does the same. */
export interface ManagementCreate {
  readonly label: string;
  readonly enabled: boolean;
  readonly onCreate: () => void;
  readonly testId: string;
  /** Shown under the field while the typed name can be created. */
  readonly hint: string;
}

export interface ManagementPageProps {
  /** The page's own data attribute, e.g. "data-tags-management". */
  readonly pageAttribute: string;
  readonly title: string;
  readonly editMode: boolean;
  readonly editModeLabels: { readonly on: string; readonly off: string };
  readonly onToggleEditMode: () => void;
  readonly editModeTestId: string;
  readonly search: string;
  readonly onSearchChange: (text: string) => void;
  readonly searchPlaceholder: string;
  /** The field's own data attribute, if any. */
  readonly searchAttribute?: string;
  readonly create?: ManagementCreate;
  /** The list's own data attribute, e.g. "data-tags-list". */
  readonly listAttribute: string;
  readonly listRef?: Ref<HTMLDivElement>;
  /** The list's rows, or the text shown in its place when there are none. */
  readonly list: ReactNode;
  /** Menus and dialogs of the page. */
  readonly children?: ReactNode;
}

/** The shell every management page of the sidebar shares: title and edit mode, the find-or-create field, the list. */
export function ManagementPage(props: ManagementPageProps) {
  const { t } = useTranslation();
  const { search, onSearchChange, create, editMode } = props;
  const onFieldKeyDown =
    create === undefined
      ? undefined
      : (event: KeyboardEvent<HTMLInputElement>) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            if (create.enabled) create.onCreate();
          }
        };
  return (
    <div className="managePage" {...{ [props.pageAttribute]: '' }}>
      <div className="manageHeader">
        <span className="manageTitle">{props.title}</span>
        <IconButton
          label={editMode ? props.editModeLabels.off : props.editModeLabels.on}
          glyph={editMode ? MANAGEMENT_GLYPHS.done : MANAGEMENT_GLYPHS.edit}
          active={editMode}
          onClick={props.onToggleEditMode}
          testId={props.editModeTestId}
        />
      </div>
      <div className="manageCreateRow">
        <TextInput
          size="sm"
          value={search}
          placeholder={props.searchPlaceholder}
          aria-label={props.searchPlaceholder}
          {...(props.searchAttribute === undefined ? {} : { [props.searchAttribute]: '' })}
          onChange={(event) => onSearchChange(event.currentTarget.value)}
          onKeyDown={onFieldKeyDown}
          rightSection={search !== '' ? <CloseButton size="sm" aria-label={t('search.clear')} onClick={() => onSearchChange('')} /> : null}
        />
        {create !== undefined && (
          <IconButton
            label={create.label}
            glyph={MANAGEMENT_GLYPHS.add}
            disabled={!create.enabled}
            onClick={() => {
              if (create.enabled) create.onCreate();
            }}
            testId={create.testId}
          />
        )}
      </div>
      {create?.enabled === true && <div className="manageHint">{create.hint}</div>}
      <div ref={props.listRef} className="manageList" {...{ [props.listAttribute]: '' }}>
        {props.list}
      </div>
      {props.children}
    </div>
  );
}

export interface PinnedRowsProps {
  /** The pinned rows take drags (edit mode, no search). */
  readonly sortable: boolean;
  readonly dndContextProps: SortableSections['dndContextProps'];
  readonly ids: readonly string[];
  readonly children: ReactNode;
}

/** The pinned rows of a management list, inside a drag-and-drop context while they can be reordered. */
export function PinnedRows({ sortable, dndContextProps, ids, children }: PinnedRowsProps) {
  const items = useMemo(() => [...ids], [ids]);
  if (!sortable) return <>{children}</>;
  return (
    <DndContext {...dndContextProps}>
      <SortableContext items={items} strategy={verticalListSortingStrategy}>
        {children}
      </SortableContext>
    </DndContext>
  );
}

import { CloseButton, TextInput } from '@mantine/core';
import { DndContext } from '@dnd-kit/core';
import { SortableContext, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { useCallback, useEffect, useMemo, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { canCreateTag, tagsManagementView } from '../../domain/tags';
import { useFilterChipsStore } from '../../stores/filter-chips';
import { useTagsStore, useTagsStoreApi, type Tag, type TagsState } from '../../stores/tags-store';
import { IconButton } from '../common/IconButton';
import { RowMenu, useRowContextMenu } from '../menus';
import { DeleteTagModal, type DeleteRequest } from './DeleteTagModal';
import { managementRowMenu } from './managementRowMenu';
import { MANAGE_ROW_IGNORE } from './manageRowIgnore';
import { MANAGEMENT_GLYPHS } from './managementGlyphs';
import { MergeTagsModal } from './MergeTagsModal';
import { moveUpDownFor, sortableSectionsFor, useSortableSections } from './sortable';
import { TagManageRow } from './TagManageRow';
import { useOpenTagAsFilter } from './useOpenTagAsFilter';
import { useTagActions } from './useTagActions';
import { VirtualRows } from './VirtualRows';
import './tags.css';

export interface TagsManagementProps {
  readonly editMode: boolean;
  readonly onToggleEditMode: () => void;
  readonly onShowList: () => void;
}

const pickTags = (s: TagsState) => s.managementTags;
const pickPending = (s: TagsState) => s.pendingMerge;

/** The tags page of the sidebar: find or create, pin, reorder, rename with merge, delete. */
export function TagsManagement({ editMode, onToggleEditMode, onShowList }: TagsManagementProps) {
  const { t } = useTranslation();
  const store = useTagsStoreApi();
  const tags = useTagsStore(pickTags);
  const pendingMerge = useTagsStore(pickPending);
  const chipTagIds = useFilterChipsStore(useCallback((s) => s.tagIds, []));
  const actions = useTagActions();
  const openAsFilter = useOpenTagAsFilter(onShowList);
  const [search, setSearch] = useState('');
  const [renamingId, setRenamingId] = useState<string | null>(null);
  const [menu, setMenu] = useState<{ id: string; x: number; y: number } | null>(null);
  const [deleteRequest, setDeleteRequest] = useState<DeleteRequest | null>(null);
  const [scroller, setScroller] = useState<HTMLDivElement | null>(null);

  useEffect(() => {
    store.loadManagementTags().catch((err: unknown) => console.error('[tags] failed to load the tags', err));
  }, [store]);

  const view = useMemo(() => tagsManagementView(tags, search), [tags, search]);
  const creatable = canCreateTag(view);
  const sortable = editMode && view.trimmed === '' && view.pinned.length > 0;
  const sections = useMemo(() => sortableSectionsFor(sortable, view.pinnedIds), [sortable, view.pinnedIds]);
  const dnd = useSortableSections({ sections, onReorder: actions.reorder, keyboardSensor: true });
  const rowMenu = useRowContextMenu({ onOpen: (id, x, y) => setMenu({ id, x, y }), ignoreFrom: MANAGE_ROW_IGNORE });

  const create = () => {
    if (!creatable) return;
    setSearch('');
    actions.create(view.trimmed);
  };
  const onFieldKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      create();
    }
  };
  const askDelete = (tag: Tag) => {
    void actions.countUsage(tag).then((counts) => {
      if (counts !== null) setDeleteRequest({ tag, counts });
    });
  };
  const commitRename = (tag: Tag, text: string) => {
    setRenamingId(null);
    const name = text.trim();
    if (name === '' || name === tag.name) return;
    actions.rename(tag, name);
  };

  const rowOf = (tag: Tag) => (
    <TagManageRow
      key={tag.id}
      tag={tag}
      editMode={editMode}
      sortable={sortable && tag.isPinned}
      highlighted={chipTagIds.includes(tag.id)}
      drop={dnd.dropIndicatorFor(tag.id)}
      renaming={renamingId === tag.id}
      onStartRename={setRenamingId}
      onCommitRename={commitRename}
      onCancelRename={() => setRenamingId(null)}
      onTogglePin={actions.togglePin}
      onDelete={askDelete}
      onOpen={openAsFilter}
      onContextMenu={rowMenu.handleContextMenu}
      touchMenu={rowMenu.touchMenu}
    />
  );

  const pinnedRows = view.pinned.map(rowOf);
  const list = (
    <div ref={setScroller} className="manageList" data-tags-list="">
      {tags.length === 0 ? (
        <div className="manageEmpty">{t('tags.noTags')}</div>
      ) : (
        <>
          {sortable ? (
            <DndContext {...dnd.dndContextProps}>
              <SortableContext items={[...view.pinnedIds]} strategy={verticalListSortingStrategy}>
                {pinnedRows}
              </SortableContext>
            </DndContext>
          ) : (
            pinnedRows
          )}
          {view.pinned.length > 0 && view.unpinned.length > 0 && <div className="manageDivider" role="separator" />}
          <VirtualRows items={view.unpinned} render={rowOf} scrollElement={scroller} />
        </>
      )}
    </div>
  );

  const menuTag = menu === null ? undefined : tags.find((tag) => tag.id === menu.id);
  const moveBy = (id: string, to: { beforeId: string | null; afterId: string | null } | null) =>
    to === null ? null : () => actions.reorder(id, to.beforeId, to.afterId);
  const moves = menuTag !== undefined && view.trimmed === '' && menuTag.isPinned ? moveUpDownFor(view.pinnedIds, menuTag.id) : null;

  return (
    <div className="managePage" data-tags-management="">
      <div className="manageHeader">
        <span className="manageTitle">{t('tags.managementTitle')}</span>
        <IconButton
          label={editMode ? t('tags.editModeOff') : t('tags.editModeOn')}
          glyph={editMode ? MANAGEMENT_GLYPHS.done : MANAGEMENT_GLYPHS.edit}
          active={editMode}
          onClick={onToggleEditMode}
          testId="tags-edit-mode"
        />
      </div>
      <div className="manageCreateRow">
        <TextInput
          size="sm"
          value={search}
          placeholder={t('tags.newTagPlaceholder')}
          aria-label={t('tags.newTagPlaceholder')}
          data-tag-create-input=""
          onChange={(event) => setSearch(event.currentTarget.value)}
          onKeyDown={onFieldKeyDown}
          rightSection={search !== '' ? <CloseButton size="sm" aria-label={t('search.clear')} onClick={() => setSearch('')} /> : null}
        />
        <IconButton label={t('tags.createTag')} glyph={MANAGEMENT_GLYPHS.add} disabled={!creatable} onClick={create} testId="tags-create" />
      </div>
      {creatable && <div className="manageHint">{t('tags.createHint', { name: view.trimmed })}</div>}
      {list}
      {menu !== null && menuTag !== undefined && (
        <RowMenu
          x={menu.x}
          y={menu.y}
          onClose={() => setMenu(null)}
          items={managementRowMenu({
            t,
            isPinned: menuTag.isPinned,
            onTogglePin: () => actions.togglePin(menuTag),
            ...(view.trimmed === '' && menuTag.isPinned
              ? {
                  onMoveUp: moveBy(menuTag.id, moves?.up ?? null),
                  onMoveDown: moveBy(menuTag.id, moves?.down ?? null),
                }
              : {}),
            onRename: () => setRenamingId(menuTag.id),
            onDelete: () => askDelete(menuTag),
          })}
        />
      )}
      <MergeTagsModal pending={pendingMerge} onCancel={() => store.cancelMerge()} onConfirm={actions.confirmMerge} />
      <DeleteTagModal
        request={deleteRequest}
        onCancel={() => setDeleteRequest(null)}
        onConfirm={(tag) => {
          setDeleteRequest(null);
          actions.remove(tag);
        }}
        onShowNotes={(tag) => {
          setDeleteRequest(null);
          openAsFilter(tag.id);
        }}
      />
    </div>
  );
}

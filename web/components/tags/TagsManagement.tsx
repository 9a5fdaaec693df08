import { useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../../platform/theme';
import { canCreateTag, tagsManagementView } from '../../domain/tags';
import { useFilterChipsStore } from '../../stores/filter-chips';
import { useTagsStore, useTagsStoreApi, type Tag, type TagsState } from '../../stores/tags-store';
import { RowMenu, useRowContextMenu } from '../menus';
import { DeleteTagModal, type DeleteRequest } from './DeleteTagModal';
import { InlineNameInput } from '../kit/management/InlineNameInput';
import { MANAGEMENT_GLYPHS } from '../kit/management/managementGlyphs';
import { ManagementRow } from '../kit/management/ManagementRow';
import { managementRowMenu } from '../kit/management/managementRowMenu';
import { MANAGE_ROW_IGNORE } from '../kit/management/manageRowIgnore';
import { ManagementPage, PinnedRows } from '../kit/management/ManagementPage';
import { MergeTagsModal } from './MergeTagsModal';
import { moveUpDownFor, sortableSectionsFor, useSortableSections } from '../kit/sortable';
import { useOpenTagAsFilter } from './useOpenTagAsFilter';
import { useTagActions } from './useTagActions';
import { VirtualRows } from '../kit/management/VirtualRows';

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
    <ManagementRow
      key={tag.id}
      id={tag.id}
      testKey={tag.name}
      editMode={editMode}
      sortable={sortable && tag.isPinned}
      highlighted={chipTagIds.includes(tag.id)}
      drop={dnd.dropIndicatorFor(tag.id)}
      onContextMenu={rowMenu.handleContextMenu}
      touchMenu={rowMenu.touchMenu}
      pinned={tag.isPinned}
      onTogglePin={() => actions.togglePin(tag)}
      name={tag.name}
      icon={(filled) => <Icon codePoint={MANAGEMENT_GLYPHS.tag} size="md" className="manageRowIcon" filled={filled} />}
      iconFilled={tag.isPinned && !editMode}
      nameProps={{ 'data-tag-name': tag.name }}
      onNameClick={() => (editMode ? setRenamingId(tag.id) : openAsFilter(tag.id))}
      renameField={
        renamingId === tag.id ? (
          <InlineNameInput
            value={tag.name}
            label={t('tags.namePlaceholder')}
            onCommit={(text) => commitRename(tag, text)}
            onCancel={() => setRenamingId(null)}
          />
        ) : null
      }
      editActions={[{ label: t('actions.delete'), glyph: MANAGEMENT_GLYPHS.delete, onClick: () => askDelete(tag) }]}
    />
  );

  const list =
    tags.length === 0 ? (
      <div className="manageEmpty">{t('tags.noTags')}</div>
    ) : (
      <>
        <PinnedRows sortable={sortable} dndContextProps={dnd.dndContextProps} ids={view.pinnedIds}>
          {view.pinned.map(rowOf)}
        </PinnedRows>
        {view.pinned.length > 0 && view.unpinned.length > 0 && <div className="manageDivider" role="separator" />}
        <VirtualRows items={view.unpinned} render={rowOf} scrollElement={scroller} />
      </>
    );

  const menuTag = menu === null ? undefined : tags.find((tag) => tag.id === menu.id);
  const moveBy = (id: string, to: { beforeId: string | null; afterId: string | null } | null) =>
    to === null ? null : () => actions.reorder(id, to.beforeId, to.afterId);
  const moves = menuTag !== undefined && view.trimmed === '' && menuTag.isPinned ? moveUpDownFor(view.pinnedIds, menuTag.id) : null;

  return (
    <ManagementPage
      pageAttribute="data-tags-management"
      title={t('tags.managementTitle')}
      editMode={editMode}
      editModeLabels={{ on: t('tags.editModeOn'), off: t('tags.editModeOff') }}
      onToggleEditMode={onToggleEditMode}
      editModeTestId="tags-edit-mode"
      search={search}
      onSearchChange={setSearch}
      searchPlaceholder={t('tags.newTagPlaceholder')}
      searchAttribute="data-tag-create-input"
      create={{
        label: t('tags.createTag'),
        enabled: creatable,
        onCreate: create,
        testId: 'tags-create',
        hint: t('tags.createHint', { name: view.trimmed }),
      }}
      listAttribute="data-tags-list"
      listRef={setScroller}
      list={list}
    >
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
    </ManagementPage>
  );
}

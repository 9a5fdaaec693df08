import { Fragment, useCallback, useEffect, useMemo, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { colorGroups, isColorKey, type ColorKey } from '../../domain/colors';
import { useColorDisplayName, usePinnedColorsStore, usePinnedColorsStoreApi, type PinnedColorsState } from '../../stores/colors-store';
import { useFilterChipsStore } from '../../stores/filter-chips';
import { RowMenu, useRowContextMenu } from '../menus';
import {
  InlineNameInput,
  MANAGE_ROW_IGNORE,
  ManagementPage,
  ManagementRow,
  managementRowMenu,
  moveUpDownFor,
  PinnedRows,
  sortableSectionsFor,
  useSortableSections,
} from '../kit/management';
import { ColorSwatch } from './ColorSwatch';
import { useColorActions } from './useColorActions';
import { useOpenColorAsFilter } from './useOpenColorAsFilter';

export interface ColorsManagementProps {
  readonly editMode: boolean;
  readonly onToggleEditMode: () => void;
  readonly onShowList: () => void;
}

const pickPinned = (s: PinnedColorsState) => s.pinnedColors;
const pickInUse = (s: PinnedColorsState) => s.inUseColors;

/** The colours page of the sidebar: pinned, in use and free colours; pin, reorder and name them. */
export function ColorsManagement({ editMode, onToggleEditMode, onShowList }: ColorsManagementProps) {
  const { t } = useTranslation();
  const store = usePinnedColorsStoreApi();
  const pinnedColors = usePinnedColorsStore(pickPinned);
  const inUse = usePinnedColorsStore(pickInUse);
  const nameOf = useColorDisplayName();
  const chipColors = useFilterChipsStore(useCallback((s) => s.colorKeys, []));
  const actions = useColorActions();
  const open = useOpenColorAsFilter(onShowList);
  const [search, setSearch] = useState('');
  const [renaming, setRenaming] = useState<ColorKey | null>(null);
  const [menu, setMenu] = useState<{ key: ColorKey; x: number; y: number } | null>(null);

  useEffect(() => {
    Promise.all([store.loadPinnedColors(), store.loadInUseColors()]).catch((err: unknown) =>
      console.error('[colors] failed to load the colors', err),
    );
  }, [store]);

  const pinnedKeys = useMemo(() => pinnedColors.map((row) => row.color), [pinnedColors]);
  const groups = colorGroups({ pinned: pinnedKeys, inUse, search, nameOf });
  const searchEmpty = search.trim() === '';
  const sortable = editMode && searchEmpty && groups.pinned.length > 0;
  const sections = useMemo(() => sortableSectionsFor(sortable, pinnedKeys), [sortable, pinnedKeys]);
  const onReorder = useCallback(
    (id: string, beforeId: string | null, afterId: string | null) => {
      if (isColorKey(id)) actions.reorder(id, isColorKey(beforeId) ? beforeId : null, isColorKey(afterId) ? afterId : null);
    },
    [actions],
  );
  const dnd = useSortableSections({ sections, onReorder, keyboardSensor: true });
  const rowMenu = useRowContextMenu({
    onOpen: (id, x, y) => {
      if (isColorKey(id)) setMenu({ key: id, x, y });
    },
    ignoreFrom: MANAGE_ROW_IGNORE,
  });

  const togglePin = (key: ColorKey) => (pinnedKeys.includes(key) ? actions.unpin(key) : actions.pin(key));
  const commitRename = (key: ColorKey, text: string) => {
    setRenaming(null);
    const name = text.trim();
    if (name === nameOf(key).trim()) return;
    actions.rename(key, name);
  };
  const rowOf = (key: ColorKey, group: 'pinned' | 'inUse' | 'free') => (
    <ManagementRow
      key={key}
      id={key}
      testKey={key}
      editMode={editMode}
      sortable={sortable && group === 'pinned'}
      highlighted={chipColors.includes(key)}
      drop={dnd.dropIndicatorFor(key)}
      onContextMenu={rowMenu.handleContextMenu}
      touchMenu={rowMenu.touchMenu}
      pinned={group === 'pinned'}
      onTogglePin={() => togglePin(key)}
      name={nameOf(key)}
      icon={() => <ColorSwatch colorKey={key} size="sm" />}
      iconFilled={false}
      nameProps={{ 'data-color-name': key }}
      // A colour neither pinned nor carried by a note is shown, not opened.
      {...(editMode ? { onNameClick: () => setRenaming(key) } : group === 'free' ? {} : { onNameClick: () => open(key) })}
      renameField={
        renaming === key ? (
          <InlineNameInput
            value={nameOf(key)}
            label={t('colors.renamePlaceholder')}
            onCommit={(text) => commitRename(key, text)}
            onCancel={() => setRenaming(null)}
          />
        ) : null
      }
    />
  );

  const blocks: ReactNode[] = [];
  if (groups.pinned.length > 0) {
    blocks.push(
      <PinnedRows key="pinned" sortable={sortable} dndContextProps={dnd.dndContextProps} ids={pinnedKeys}>
        {groups.pinned.map((key) => rowOf(key, 'pinned'))}
      </PinnedRows>,
    );
  }
  if (groups.inUse.length > 0) {
    blocks.push(
      <Fragment key="inUse">
        {groups.pinned.length > 0 && <div className="manageDivider" role="separator" />}
        <div className="manageGroupLabel">{t('colors.usedGroupLabel')}</div>
        {groups.inUse.map((key) => rowOf(key, 'inUse'))}
      </Fragment>,
    );
  }
  if (groups.free.length > 0) {
    blocks.push(
      <Fragment key="free">
        {(groups.pinned.length > 0 || groups.inUse.length > 0) && <div className="manageDivider" role="separator" />}
        <div className="manageGroupLabel">{t('colors.freeGroupLabel')}</div>
        {groups.free.map((key) => rowOf(key, 'free'))}
      </Fragment>,
    );
  }

  const menuPinned = menu !== null && pinnedKeys.includes(menu.key);
  const moves = menu !== null && menuPinned && searchEmpty ? moveUpDownFor(pinnedKeys, menu.key) : null;
  const moveBy = (key: ColorKey, to: { beforeId: string | null; afterId: string | null } | null) =>
    to === null ? null : () => onReorder(key, to.beforeId, to.afterId);

  return (
    <ManagementPage
      pageAttribute="data-colors-management"
      title={t('colors.managementTitle')}
      editMode={editMode}
      editModeLabels={{ on: t('colors.editModeOn'), off: t('colors.editModeOff') }}
      onToggleEditMode={onToggleEditMode}
      editModeTestId="colors-edit-mode"
      search={search}
      onSearchChange={setSearch}
      searchPlaceholder={t('colors.searchPlaceholder')}
      listAttribute="data-colors-list"
      list={blocks.length === 0 ? <div className="manageEmpty">{t('colors.searchNoResults')}</div> : blocks}
    >
      {menu !== null && (
        <RowMenu
          x={menu.x}
          y={menu.y}
          onClose={() => setMenu(null)}
          items={managementRowMenu({
            t,
            isPinned: menuPinned,
            onTogglePin: () => togglePin(menu.key),
            ...(menuPinned && searchEmpty
              ? { onMoveUp: moveBy(menu.key, moves?.up ?? null), onMoveDown: moveBy(menu.key, moves?.down ?? null) }
              : {}),
            onRename: () => setRenaming(menu.key),
          })}
        />
      )}
    </ManagementPage>
  );
}

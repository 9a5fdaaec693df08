import { useCallback, useEffect, useMemo, useState, type KeyboardEvent, type MouseEvent, type ReactNode } from 'react';
import type { ColorKey } from '../../domain/colors/colorKeys';
import {
  handedOverHandlers,
  menuTargetIds,
  surfaceEntries,
  type ActionFace,
  type ActionSurface,
  type MenuAction,
} from '../../domain/selection';
import { cachedNote, useNotesStore, useNotesStoreApi, type ListedNote } from '../../stores/notes-store';
import { BulkActionsMenu } from '../kit/bulk/BulkActionsMenu';
import { SelectionBar } from '../kit/bulk/SelectionBar';
import { useEntityActions } from '../kit/bulk/useEntityActions';
import { useBulkBusy } from '../kit/bulk/bulkBusy';
import { useRowContextMenu, type RowTouchMenu } from '../menus';
import { EntityTagsColorPopover, type TagsColorTarget } from './EntityTagsColorPopover';
import { NoteContextMenu } from './NoteContextMenu';
import { noteItemState } from './noteItemState';
import { useMultiselect, type Multiselect } from './useMultiselect';
import { useNoteActionContext } from '../kit/useNoteActionContext';
import { useNoteActionHandlers } from './useNoteActionHandlers';

/** How many bulk actions show as buttons before the rest go into the "Actions" menu. */
const NOTE_BULK_INLINE = 5;

export interface NoteSelectionOptions {
  /** The listed notes. */
  readonly notes: readonly ListedNote[];
  /** The ids of `notes`, in their order: the same array while they are the same. */
  readonly listedIds: readonly string[];
  /** Display order: pinned first (when the pinned block shows), then the others as displayed. */
  readonly orderedIds: readonly string[];
  /** The search key: a new search ends the selection. */
  readonly resetKey: string;
  /** The pinned block's order when it is sortable, else null. */
  readonly pinnedOrder: readonly string[] | null;
  /** A plain click outside selection mode (opens the note). */
  readonly onPlain: (id: string) => void;
  /**
   * The length of the list when `notes` are only its start while the place readies the rows of the
   * rest (the store has it whole): the rest counts as arriving.
   */
  readonly restOf?: number | null;
}

export interface NoteSelection {
  readonly multiselect: Multiselect;
  readonly selectionMode: boolean;
  readonly selectedIds: ReadonlySet<string>;
  readonly onCardClick: (id: string, event: MouseEvent | KeyboardEvent) => void;
  readonly onEnterSelection: (id: string) => void;
  /** Right click on a card or row. */
  readonly onContextMenu: (id: string, event: MouseEvent) => void;
  /** Opens the note menu at a point (a touch drag released in place). */
  readonly openMenuAt: (id: string, x: number, y: number, target: EventTarget | null) => void;
  /** Long press on a card or row. */
  readonly touchMenu: RowTouchMenu;
  /** The bar that replaces the top bar while selecting, else null. */
  readonly selectionBar: ReactNode;
  /** The context menu and the colour popover. */
  readonly overlays: ReactNode;
  readonly exit: () => void;
}

/** A bulk action chosen before the notes it acts on are all in. */
interface WaitingAction {
  readonly action: MenuAction;
  readonly event: unknown;
  /** Where it was chosen: the bar or the menu of a selected card. */
  readonly surface: Extract<ActionSurface, 'bulk' | 'menu'>;
}

interface MenuState {
  readonly ids: readonly string[];
  readonly x: number;
  readonly y: number;
  readonly element: HTMLElement | null;
  /** The menu acts on the selection (its card is selected). */
  readonly ofSelection: boolean;
}

function cardOf(target: EventTarget | null): HTMLElement | null {
  return target instanceof Element ? (target.closest<HTMLElement>('[data-note-card], [data-note-row]') ?? null) : null;
}

/**
 * Selection in the notes place: Ctrl+click starts it, Shift adds ranges in display order, the bar
 * replaces the top bar with the bulk actions, and right clicks open the note menu.
 */
export function useNoteSelection({
  notes,
  listedIds,
  orderedIds,
  resetKey,
  pinnedOrder,
  onPlain,
  restOf = null,
}: NoteSelectionOptions): NoteSelection {
  const store = useNotesStoreApi();
  const openTabIds = useNotesStore((s) => s.openTabIds);
  const listArriving = useNotesStore((s) => s.listArriving);
  const listTotal = useNotesStore((s) => s.listTotal);
  const arriving = listArriving || restOf !== null;
  const total = restOf ?? listTotal;
  const loadFailed = useNotesStore((s) => s.error !== null);
  const multiselect = useMultiselect({
    bucketOf: (id) => (orderedIds.includes(id) ? orderedIds : null),
    getAllIds: () => orderedIds,
    rangeMode: 'add',
    onPlain,
    resetKey,
    rows: listedIds,
    arriving,
    total,
  });
  const { selectionMode, selectedIds, exit, enterWith, selectedCount, totalCount, awaitsRows } = multiselect;

  const [menu, setMenu] = useState<MenuState | null>(null);
  const [popover, setPopover] = useState<TagsColorTarget | null>(null);

  const openMenuAt = useCallback(
    (id: string, x: number, y: number, target: EventTarget | null) => {
      const ids = menuTargetIds(id, selectionMode, selectedIds);
      setMenu({ ids, x, y, element: cardOf(target), ofSelection: selectionMode && selectedIds.has(id) });
    },
    [selectionMode, selectedIds],
  );
  const rowMenu = useRowContextMenu({ onOpen: openMenuAt });

  const onEditTagsColor = useCallback(
    (id: string, mode: 'tags' | 'color') => {
      if (menu === null) return;
      const anchor = { x: menu.x, y: menu.y, element: menu.element };
      const show = (color: ColorKey) =>
        setPopover({ kind: 'note', entityId: id, mode, color, anchor, writeColor: (next) => store.setColor(id, next) });
      // The menu's card shows, so its record is cached but for a card whose record is on its way.
      const note = cachedNote(store.getState(), id);
      if (note !== null) show(note.color);
      else
        store
          .noteRecordsOf([id])
          .then(([read]) => {
            if (read !== undefined) show(read.color);
          })
          .catch((err: unknown) => console.error('[notes] failed to read the note for its tags and colour', err));
    },
    [store, menu],
  );

  const tabs = useMemo(() => new Set(openTabIds), [openTabIds]);
  const toRow = useCallback((note: ListedNote) => noteItemState(note, tabs), [tabs]);
  const context = useNoteActionContext(false);
  const noteHandlers = useNoteActionHandlers({ onBulkDone: exit });
  // A selection that takes in notes still to come (select all while the list arrives) is acted on
  // once they are in: the action waits for them, then runs on the whole selection.
  const [waiting, setWaiting] = useState<WaitingAction | null>(null);
  const buildHandlers = useCallback(
    (rows: readonly ListedNote[], face: ActionFace) => {
      const handlers = noteHandlers(rows, face);
      return awaitsRows ? handedOverHandlers(handlers, (action, event) => setWaiting({ action, event, surface: 'bulk' })) : handlers;
    },
    [noteHandlers, awaitsRows],
  );
  const bulkBusy = useBulkBusy('note');
  const actions = useEntityActions({ kind: 'note', selectionMode, selectedIds, slice: notes, toRow, context, buildHandlers });
  const deferMenuAction = useCallback((action: MenuAction, event: unknown) => setWaiting({ action, event, surface: 'menu' }), []);
  useEffect(() => {
    if (waiting === null || (awaitsRows && selectionMode && !loadFailed)) return;
    setWaiting(null);
    // The whole list is in: the action runs as the bar (or the menu, over the whole selection) now
    // offers it. A selection ended meanwhile, or a list that could not be read whole, runs nothing.
    if (!selectionMode || awaitsRows) return;
    const entries =
      waiting.surface === 'bulk'
        ? actions.entries
        : surfaceEntries('note', 'menu', actions.rows.map(toRow), context, (face) => noteHandlers(actions.rows, face));
    entries.find((entry) => entry.id === waiting.action)?.handler.run(waiting.event);
  }, [waiting, awaitsRows, selectionMode, loadFailed, actions, toRow, context, noteHandlers]);

  const selectionBar = selectionMode ? (
    <SelectionBar
      busy={bulkBusy || waiting !== null}
      selectedCount={selectedCount}
      totalCount={totalCount}
      onSelectAll={multiselect.selectAll}
      onCancel={exit}
    >
      <BulkActionsMenu entries={actions.entries} disabled={selectedCount === 0 || waiting !== null} inlineCount={NOTE_BULK_INLINE} />
    </SelectionBar>
  ) : null;

  const overlays = (
    <>
      {menu !== null && (
        <NoteContextMenu
          noteIds={menu.ids}
          x={menu.x}
          y={menu.y}
          onClose={() => setMenu(null)}
          onEnterSelection={enterWith}
          pinnedOrder={pinnedOrder}
          onEditTagsColor={onEditTagsColor}
          onBulkDone={exit}
          deferAction={menu.ofSelection && awaitsRows ? deferMenuAction : undefined}
        />
      )}
      <EntityTagsColorPopover target={popover} onClose={() => setPopover(null)} />
    </>
  );

  return {
    multiselect,
    selectionMode,
    selectedIds,
    onCardClick: multiselect.handleActivate,
    onEnterSelection: enterWith,
    onContextMenu: rowMenu.handleContextMenu,
    openMenuAt,
    touchMenu: rowMenu.touchMenu,
    selectionBar,
    overlays,
    exit,
  };
}

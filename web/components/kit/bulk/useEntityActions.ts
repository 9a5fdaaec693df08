import { useMemo } from 'react';
import {
  actionEntries,
  bulkActionsFor,
  faceOf,
  type ActionContext,
  type ActionEntityKind,
  type ActionEntry,
  type ActionFace,
  type ActionHandler,
  type ActionItemState,
  type MenuAction,
} from '../../../domain/selection';

export interface EntityActionsInput<T extends { readonly id: string }> {
  readonly kind: ActionEntityKind;
  readonly selectionMode: boolean;
  readonly selectedIds: ReadonlySet<string>;
  /** The listed items. */
  readonly slice: readonly T[];
  readonly toRow: (item: T) => ActionItemState;
  readonly context: ActionContext;
  readonly buildHandlers: (rows: readonly T[], face: ActionFace) => Partial<Record<MenuAction, ActionHandler>>;
}

export interface EntityActions<T> {
  /**
   * The selected listed items, or all listed items while nothing is selected (the bar is disabled
   * then); none outside selection mode, where no bar shows (a long list is not gone through then).
   */
  readonly rows: readonly T[];
  readonly face: ActionFace;
  readonly entries: readonly ActionEntry[];
}

/** The bulk bar's entries for the current selection. */
export function useEntityActions<T extends { readonly id: string }>({
  kind,
  selectionMode,
  selectedIds,
  slice,
  toRow,
  context,
  buildHandlers,
}: EntityActionsInput<T>): EntityActions<T> {
  return useMemo(() => {
    if (!selectionMode) return { rows: [], face: faceOf([]), entries: [] };
    const selected = slice.filter((item) => selectedIds.has(item.id));
    const rows = selected.length > 0 ? selected : slice;
    const states = rows.map(toRow);
    const face = faceOf(states);
    const actions = bulkActionsFor(kind, 'bulk', states, context);
    const entries = actionEntries(kind, actions, face, buildHandlers(rows, face));
    return { rows, face, entries };
  }, [kind, selectionMode, selectedIds, slice, toRow, context, buildHandlers]);
}

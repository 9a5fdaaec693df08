import { useMemo } from 'react';
import { useDrawingsStore, type DrawingRecord } from '../../stores/drawings-store';
import { BulkActionsMenu } from '../kit/bulk/BulkActionsMenu';
import { useDrawingActionEntries } from './useDrawingActionEntries';
import { useDrawingActionHandlers } from './useDrawingActionHandlers';

export interface DrawingSelectionMenuProps {
  /** The selected drawings; none selected disables every action. */
  readonly ids: readonly string[];
  /** The drawings the view shows, in display order. */
  readonly shownIds: readonly string[];
  /** Leave selection. */
  readonly onDone: () => void;
}

/** The selection bar's drawing actions: pin, archive, open in tabs, restore, delete, delete forever. */
export function DrawingSelectionMenu({ ids, shownIds, onDone }: DrawingSelectionMenuProps) {
  const byId = useDrawingsStore((s) => s.drawingsById);
  const targets = ids.length > 0 ? ids : shownIds;
  const drawings = useMemo(() => targets.map((id) => byId.get(id)).filter((d): d is DrawingRecord => d !== undefined), [targets, byId]);
  const shown = useMemo(() => () => shownIds, [shownIds]);
  const buildHandlers = useDrawingActionHandlers({ onDeleted: onDone, shownIds: shown });
  const entries = useDrawingActionEntries('bulk', drawings, buildHandlers);
  return <BulkActionsMenu entries={entries} disabled={ids.length === 0} />;
}

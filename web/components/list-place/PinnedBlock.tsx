import type { ReactNode } from 'react';
import { PinnedBlockPart, type PinnedItem } from './PinnedBlockPart';
import { PinnedSorting } from './PinnedSorting';

export interface PinnedBlockProps {
  readonly ids: readonly string[];
  /** The block's class and its data marker. */
  readonly className: string;
  readonly marker: Readonly<Record<`data-${string}`, string>>;
  /** "Pinned" above, and "Others" below when others follow. */
  readonly labels: boolean;
  readonly hasOthers: boolean;
  /** Present: the items are sorted by dragging, and a move reports the new neighbours. */
  readonly onMove?: (id: string, beforeId: string | null, afterId: string | null) => void;
  /** A touch drag released in place opens the item's menu there. */
  readonly openMenuAt?: (id: string, x: number, y: number, target: EventTarget | null) => void;
  readonly isLastBlock: boolean;
  readonly renderItem: (item: PinnedItem) => ReactNode;
  /** The floating copy under the pointer while an item is dragged. */
  readonly renderOverlay: (id: string) => ReactNode;
  /** What holds the items (the grid's row); they stand in the block itself when absent. */
  readonly frame?: (items: ReactNode) => ReactNode;
}

/** The pinned items of a list in their own order (sortable by dragging), with the section labels, in one block. */
export function PinnedBlock({ ids, onMove, openMenuAt, renderOverlay, isLastBlock, ...part }: PinnedBlockProps) {
  return (
    <PinnedSorting
      ids={ids}
      renderOverlay={renderOverlay}
      {...(onMove !== undefined ? { onMove } : {})}
      {...(openMenuAt !== undefined ? { openMenuAt } : {})}
    >
      <PinnedBlockPart {...part} ids={ids} order={ids} first last sortable={onMove !== undefined} endsList={isLastBlock} />
    </PinnedSorting>
  );
}

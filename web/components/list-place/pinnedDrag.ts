// The drag under way in a pinned block: which item is dragged and which one it is over. Held by
// the block's sorting around every row of the block, read by each row for its drop marks.

import { createContext, useContext } from 'react';

export interface PinnedDrag {
  readonly activeId: string | null;
  readonly overId: string | null;
}

const NO_DRAG: PinnedDrag = { activeId: null, overId: null };

export const PinnedDragContext = createContext<PinnedDrag>(NO_DRAG);

/** The pinned item being dragged and the one under it (both null without a drag). */
export function usePinnedDrag(): PinnedDrag {
  return useContext(PinnedDragContext);
}

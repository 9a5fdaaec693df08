import type { ReactNode } from 'react';

/** What a pill shows of its entity: the label, what stands before it and after it. */
export interface TabFace {
  readonly label: string;
  /** The colour dot or the kind's glyph. */
  readonly leading: ReactNode;
  /** The unsaved marker of a drawing. */
  readonly trailing?: ReactNode;
}

// The quick filters store: the light tag list the filter chips offer, and the tags applied last.

import type { TagChoice } from '../../feature/tags';

export type { TagChoice } from '../../feature/tags';

export interface QuickFiltersState {
  /** Every live tag, in management order. */
  readonly tagList: readonly TagChoice[];
  /** Tag ids, newest first, at most five. */
  readonly recentlyAppliedTagIds: readonly string[];
}

export interface QuickFiltersStore {
  /** Reads the tag list again. */
  refresh(): Promise<void>;
  pushRecentlyAppliedTag(tagId: string): void;
  getState(): QuickFiltersState;
  subscribe(listener: () => void): () => void;
}

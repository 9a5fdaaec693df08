// The saved filters of a page: every live filter in management order and the pinned ones by
// position, with the actions of the management page, the sidebar and the places.

import type { SavedFilter, SavedFilterComposition, SavedFilterDetail, SavedFilterInput } from '../../feature/search-and-filters';

export type { SavedFilter } from '../../feature/search-and-filters';

export interface SavedFiltersState {
  /** Every live filter: pinned by position, then the others by name. */
  readonly savedFilters: readonly SavedFilter[];
  readonly pinnedSavedFilters: readonly SavedFilter[];
  /** True while an action runs. */
  readonly isLoading: boolean;
  /** The message of the last failed action. */
  readonly error: string | null;
}

interface SavedFiltersActions {
  loadSavedFilters(): Promise<void>;
  loadPinnedSavedFilters(): Promise<void>;
  /** Creates the filter and reloads the full list; answers the new filter. */
  createSavedFilter(input: SavedFilterInput): Promise<SavedFilter>;
  renameSavedFilter(id: string, name: string): Promise<void>;
  deleteSavedFilter(id: string): Promise<void>;
  pinSavedFilter(id: string): Promise<void>;
  unpinSavedFilter(id: string): Promise<void>;
  reorderPinnedSavedFilter(id: string, beforeId: string | null, afterId: string | null): Promise<void>;
  saveComposition(id: string, conditions: SavedFilterComposition): Promise<void>;
  /** Reads one filter with its tags and colours; leaves the loading flag alone. */
  getSavedFilterById(id: string): Promise<SavedFilterDetail | null>;
}

export interface SavedFiltersStore extends SavedFiltersActions {
  getState(): SavedFiltersState;
  subscribe(listener: () => void): () => void;
}

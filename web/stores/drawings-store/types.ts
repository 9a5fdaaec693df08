// The page-side cache of drawings: its state, the place queries it answers and its operations.

import type { DraftOnDisk, Drawing, DrawingAnnotation, DrawingPlaceCounts, SavedDrawing } from '../../domain/drawings';
import type { Chips } from '../../domain/db/listPredicates';
import type { WriteProgress } from '../../domain/db/writeProgress';

/** One drawing row as the pages read it. */
export type DrawingRecord = Drawing;

/** Which place the drawings place shows. */
export type DrawingsView = 'drawings' | 'archive';

export interface DrawingsStoreState {
  /** The drawings place's list for the current view and query. */
  readonly drawings: readonly DrawingRecord[];
  readonly view: DrawingsView;
  /** The list of the current place query (the trash or the open items). */
  readonly placeDrawings: readonly DrawingRecord[];
  /** Every record read so far, from lists or by id. */
  readonly drawingsById: ReadonlyMap<string, DrawingRecord>;
  /** Live annotations of drawings read by id, in stacking order. */
  readonly annotationsByDrawingId: ReadonlyMap<string, readonly DrawingAnnotation[]>;
  readonly thumbVersionById: ReadonlyMap<string, number>;
  readonly segmentCounts: DrawingPlaceCounts | null;
  /** Why the last read of the drawings place's list failed, or null after one that worked. */
  readonly listError: string | null;
  /** The same for the list of the place query. */
  readonly placeListError: string | null;
}

export interface DrawingSearchOptions {
  readonly titleOnly?: boolean;
  readonly sortBy?: string | null;
  readonly sortDirection?: string | null;
  readonly pinnedSection?: boolean;
  readonly tagIds?: readonly string[];
  readonly colorKeys?: readonly string[];
  readonly onlyAnnotated?: boolean;
  readonly dateRangeFrom?: number | null;
  readonly dateRangeTo?: number | null;
}

interface DrawingPlaceConditions extends Chips {
  readonly queryText?: string;
  readonly exactMatch?: boolean;
  readonly titleOnly?: boolean;
  readonly sortBy?: string;
  readonly sortDirection?: string;
}

/** The trash, or the drawings open in tabs and windows, with the facet's conditions. */
export type DrawingPlaceQuery =
  (DrawingPlaceConditions & { readonly view: 'trash' }) | (DrawingPlaceConditions & { readonly openedIds: readonly string[] });

interface BlankDrawingRequest {
  readonly width: number;
  readonly height: number;
  readonly background: string;
}

export interface DrawingsStore {
  getState(): DrawingsStoreState;
  subscribe(listener: () => void): () => void;
  refresh(): Promise<void>;
  setView(view: DrawingsView): Promise<void>;
  setSearchQuery(view: DrawingsView, queryText: string, exactMatch: boolean, options?: DrawingSearchOptions): Promise<void>;
  setPlaceQuery(query: DrawingPlaceQuery | null): Promise<void>;
  loadDrawing(id: string): Promise<void>;
  readSavedDrawing(id: string): Promise<SavedDrawing | null>;
  /** Never throws: any failure answers null. */
  readDrawingDraftForOpen(id: string): Promise<DraftOnDisk | null>;
  createBlankDrawing(request: BlankDrawingRequest): Promise<DrawingRecord>;
  softDeleteDrawings(ids: readonly string[]): Promise<void>;
  restoreDrawings(ids: readonly string[]): Promise<void>;
  permanentlyDeleteDrawings(ids: readonly string[]): Promise<void>;
  /** Says through `progress` when the purge has committed, before the lists are read again. */
  emptyDrawingsTrash(ids?: readonly string[], progress?: WriteProgress): Promise<number>;
  countTrashedDrawings(): Promise<number>;
  listLiveDrawingIds(): Promise<string[]>;
  setDrawingsArchived(ids: readonly string[], archived: boolean): Promise<void>;
  setDrawingsPinned(ids: readonly string[], pinned: boolean): Promise<void>;
  setDrawingColor(id: string, color: string): Promise<void>;
  renameDrawing(id: string, title: string): Promise<void>;
}

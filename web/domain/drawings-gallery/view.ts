// What a drawings view shows of its list: the pinned drawings set apart (or not), the others in
// one sequence or by period, the display order range selection walks, and the list view's rows.

import { groupIntoPeriods, type Grouping, type RowNote } from '../notes-place';
import { aspectOf, type GalleryItem } from './layout';

export interface ViewDrawing extends RowNote {
  readonly width: number;
  readonly height: number;
}

type ListEntry = { readonly kind: 'header'; readonly periodKey: string } | { readonly kind: 'drawing'; readonly id: string };

export interface DrawingsArrangement {
  readonly pinned: readonly GalleryItem[];
  readonly others: readonly GalleryItem[] | ReadonlyMap<string, readonly GalleryItem[]>;
  /** The list view's rows: period headers interleaved when grouped. */
  readonly entries: readonly ListEntry[];
  /** Pinned first (when set apart), then the others in period order when grouped, else in list order. */
  readonly orderedIds: readonly string[];
  /** The others by period, for the timeline strip; null without grouping. */
  readonly periods: ReadonlyMap<string, readonly string[]> | null;
}

const itemOf = (drawing: ViewDrawing): GalleryItem => ({ id: drawing.id, aspect: aspectOf(drawing.width, drawing.height) });

/** Only the non-pinned drawings are grouped; pinned ones come first when set apart. */
export function arrangeDrawings(drawings: readonly ViewDrawing[], pinnedApart: boolean, grouping: Grouping | null): DrawingsArrangement {
  const pinned = pinnedApart ? drawings.filter((d) => d.isPinned) : [];
  const rest = pinnedApart ? drawings.filter((d) => !d.isPinned) : drawings;
  const orderedIds = pinned.map((d) => d.id);
  const entries: ListEntry[] = pinned.map((d) => ({ kind: 'drawing', id: d.id }));
  if (grouping === null) {
    for (const d of rest) {
      orderedIds.push(d.id);
      entries.push({ kind: 'drawing', id: d.id });
    }
    return { pinned: pinned.map(itemOf), others: rest.map(itemOf), entries, orderedIds, periods: null };
  }
  const grouped = groupIntoPeriods(rest, grouping);
  const others = new Map<string, GalleryItem[]>();
  const periods = new Map<string, string[]>();
  for (const [key, members] of grouped) {
    others.set(key, members.map(itemOf));
    periods.set(
      key,
      members.map((d) => d.id),
    );
    entries.push({ kind: 'header', periodKey: key });
    for (const d of members) {
      orderedIds.push(d.id);
      entries.push({ kind: 'drawing', id: d.id });
    }
  }
  return { pinned: pinned.map(itemOf), others, entries, orderedIds, periods };
}

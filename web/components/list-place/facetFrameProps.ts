import type { MouseEvent, ReactNode } from 'react';
import type { FacetKind } from '../../domain/selection';
import type { PlaceChips } from '../filters/usePlaceFilterPanel';
import type { SearchFieldSpec } from '../place/SearchField';

/** What one facet gives the shared frame: its search, its actions and its list. */
export interface FacetFrameProps {
  readonly search: Omit<SearchFieldSpec, 'inputRef' | 'placeholder'>;
  readonly rightActions?: ReactNode;
  readonly beforeContent?: ReactNode;
  readonly content: ReactNode;
  readonly selectionBar?: ReactNode;
  readonly overlays?: ReactNode;
  readonly onContentMouseDown?: (event: MouseEvent<HTMLDivElement>) => void;
  /** The facet's filter chips: the top bar gets the filter panel. */
  readonly chips?: PlaceChips;
}

/** One segment of the facet switcher. */
export interface FacetSegment {
  readonly facet: FacetKind;
  readonly glyph: number;
  readonly label: string;
  readonly count: number;
  /** The facet's frame, or null where this kind has no list here. */
  readonly entity: FacetFrameProps | null;
  readonly searchPlaceholder: string;
  /** The place can list this kind at all. */
  readonly available: boolean;
}

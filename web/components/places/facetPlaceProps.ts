import type { FacetKind } from '../../domain/selection';

/** What the shell gives a gathering place. */
export interface FacetPlaceProps {
  /** The kind to show first if it has content (the facet last shown, or the page the user came from). */
  readonly entryEntity: FacetKind;
  /** The shown facet, reported on every change. */
  readonly onFacetChange: (entity: FacetKind) => void;
}

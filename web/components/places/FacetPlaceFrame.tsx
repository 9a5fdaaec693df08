import { Button } from '@mantine/core';
import type { ReactNode } from 'react';
import type { FacetKind } from '../../domain/selection';
import { PlaceStatusPage } from '../list-place/PlaceStatusPage';
import { ViewSwitcher } from '../list-place/ViewSwitcher';
import { PlaceFrame } from '../place';
import type { FacetSegment } from '../list-place/facetFrameProps';
import './places.css';

export interface FacetPlaceFrameProps {
  readonly segments: readonly FacetSegment[];
  readonly facet: FacetKind | null;
  readonly onFacetChange: (facet: FacetKind) => void;
  readonly ariaLabel: string;
  /** No facet has anything. */
  readonly isEmpty: boolean;
  /** Counts are not known yet: nothing is shown. */
  readonly pending: boolean;
  readonly loadFailure: { readonly message: string; readonly retryLabel: string; readonly onRetry: () => void } | null;
  readonly statusPage: { readonly glyph: number; readonly title: string; readonly description: string };
  /** The place's own action (emptying, closing): the primary action. */
  readonly placeAction: ReactNode;
  readonly placeOverlays?: ReactNode;
}

/**
 * The one frame of the places that gather several kinds: the title is a switcher over the facets,
 * the search, actions and list are the chosen facet's.
 */
export function FacetPlaceFrame({
  segments,
  facet,
  onFacetChange,
  ariaLabel,
  isEmpty,
  pending,
  loadFailure,
  statusPage,
  placeAction,
  placeOverlays,
}: FacetPlaceFrameProps) {
  const active = segments.find((s) => s.facet === facet && s.entity !== null) ?? segments.find((s) => s.entity !== null);
  if (active === undefined || active.entity === null) return null;
  const frame = active.entity;
  const others = segments.filter((s) => s !== active && s.entity?.rightActions != null);

  let content: ReactNode;
  if (loadFailure !== null) {
    content = (
      <div className="placeLoadFailure" data-place-load-failure="">
        <p>{loadFailure.message}</p>
        <Button variant="default" onClick={loadFailure.onRetry}>
          {loadFailure.retryLabel}
        </Button>
      </div>
    );
  } else if (pending) content = null;
  else if (isEmpty) content = <PlaceStatusPage glyph={statusPage.glyph} title={statusPage.title} description={statusPage.description} />;
  else content = frame.content;
  const showBefore = loadFailure === null && !pending && !isEmpty;

  return (
    <PlaceFrame
      title={
        <ViewSwitcher
          value={active.facet}
          ariaLabel={ariaLabel}
          onChange={onFacetChange}
          segments={segments.map((s) => ({
            value: s.facet,
            glyph: s.glyph,
            label: s.label,
            count: s.count,
            disabled: !s.available || (s.count === 0 && s.facet !== active.facet),
          }))}
        />
      }
      search={{ ...frame.search, placeholder: active.searchPlaceholder }}
      rightActions={frame.rightActions}
      reserveRightActions={others.length > 0 ? others.map((s) => <span key={s.facet}>{s.entity?.rightActions}</span>) : undefined}
      primaryAction={placeAction}
      beforeContent={showBefore ? frame.beforeContent : null}
      onContentMouseDown={frame.onContentMouseDown}
      selectionBar={frame.selectionBar}
      chips={frame.chips}
      overlays={
        <>
          {frame.overlays}
          {placeOverlays}
        </>
      }
    >
      {content}
    </PlaceFrame>
  );
}

// The CSS grid of the zone: one track per panel with a 12 px gap between neighbours, and where
// each group's tab strip, panel cell and following handle sit.

import type { ZoneLayout } from '../../domain/workspace';

const ZONE_GAP_PX = 12;

export interface ZoneGridTemplate {
  readonly gridTemplateColumns: string;
  readonly gridTemplateRows: string;
}

export function zoneGridTemplate(layout: ZoneLayout, tabsEnabled: boolean, trailingSpacer: number): ZoneGridTemplate {
  const spacer = trailingSpacer > 0 ? [`${trailingSpacer}px`] : [];
  const tracks = layout.panels.map((panel) => `${panel.track}px`);
  if (layout.orientation === 'row') {
    return {
      gridTemplateColumns: [...tracks.flatMap((track, i) => (i === 0 ? [track] : [`${ZONE_GAP_PX}px`, track])), ...spacer].join(' '),
      gridTemplateRows: 'auto 1fr',
    };
  }
  const strip = tabsEnabled ? '48px' : 'auto';
  return {
    gridTemplateColumns: '1fr',
    gridTemplateRows: [...tracks.flatMap((track, i) => (i === 0 ? [strip, track] : [`${ZONE_GAP_PX}px`, strip, track])), ...spacer].join(
      ' ',
    ),
  };
}

export interface CellPlacement {
  readonly gridColumn: string;
  readonly gridRow: string;
}

/** Where the tab strip of the panel at index i sits. */
export function stripCell(index: number, orientation: ZoneLayout['orientation']): CellPlacement {
  return orientation === 'row' ? { gridColumn: `${2 * index + 1}`, gridRow: '1' } : { gridColumn: '1', gridRow: `${3 * index + 1}` };
}

/** Where the panel cell of the panel at index i sits. */
export function panelCell(index: number, orientation: ZoneLayout['orientation']): CellPlacement {
  return orientation === 'row' ? { gridColumn: `${2 * index + 1}`, gridRow: '2' } : { gridColumn: '1', gridRow: `${3 * index + 2}` };
}

/** Where the handle after the panel at index i sits. */
export function handleCell(index: number, orientation: ZoneLayout['orientation']): CellPlacement {
  return orientation === 'row' ? { gridColumn: `${2 * index + 2}`, gridRow: '1 / 3' } : { gridColumn: '1', gridRow: `${3 * index + 3}` };
}

// The zone layout: from the shell's measured size, the list width, the zone width and the track
// of every panel.

import { equalSizes } from '../create';
import { isWorkspaceEmpty } from '../queries';
import type { ZoneLayout, ZoneLayoutInput } from '../types';
import {
  AUTO_ZONE_SHARE,
  MIN_COLUMN_TRACK,
  MIN_LIST_WIDTH,
  MIN_RESIZED_ZONE_WIDTH,
  MIN_ROW_TRACK,
  ROW_LAYOUT_MIN_WIDTH,
  ZONE_GAP,
} from './constants';
import { distributeTracks } from './distributeTracks';
import { gridNaturalWidth } from './grid';

/** Clamps into [smallest, largest]; the largest wins when the bounds cross. */
function clamp(value: number, smallest: number, largest: number): number {
  return Math.min(largest, Math.max(smallest, value));
}

export function computeZoneLayout(input: ZoneLayoutInput): ZoneLayout {
  const { workspace, width, height, viewMode, stripHeight } = input;
  const storedWidth =
    input.storedZoneWidth !== null && Number.isFinite(input.storedZoneWidth) && input.storedZoneWidth > 0 ? input.storedZoneWidth : null;
  const n = workspace.groups.length;
  const targetIndex = Math.max(
    0,
    workspace.groups.findIndex((group) => group.id === workspace.activeGroupId),
  );
  if (isWorkspaceEmpty(workspace)) {
    return {
      orientation: 'row',
      zoneVisible: false,
      panels: [],
      listWidth: Math.max(0, width),
      zonePaneWidth: 0,
      zoneInScroll: false,
      scrollTargetIndex: 0,
    };
  }
  const fractions = workspace.sizes.length === n ? workspace.sizes : equalSizes(n);
  const panelsOf = (tracks: readonly number[]) =>
    workspace.groups.map((group, index) => ({ groupId: group.id, track: tracks[index] ?? 0 }));

  if (!(width > 0)) {
    return {
      orientation: 'row',
      zoneVisible: true,
      panels: panelsOf(workspace.groups.map(() => MIN_ROW_TRACK)),
      listWidth: 0,
      zonePaneWidth: 0,
      zoneInScroll: false,
      scrollTargetIndex: targetIndex,
    };
  }

  if (width < ROW_LAYOUT_MIN_WIDTH) {
    const available = Math.max(0, height - ZONE_GAP * (n - 1) - stripHeight * n);
    const { tracks, total } = distributeTracks(available, fractions, MIN_COLUMN_TRACK);
    return {
      orientation: 'column',
      zoneVisible: true,
      panels: panelsOf(tracks),
      listWidth: 0,
      zonePaneWidth: 0,
      zoneInScroll: total > available,
      scrollTargetIndex: targetIndex,
    };
  }

  const largest = Math.max(MIN_ROW_TRACK, width - MIN_LIST_WIDTH - ZONE_GAP);
  const minZone = n * MIN_ROW_TRACK + (n - 1) * ZONE_GAP;
  const smallest = storedWidth === null || n === 1 ? minZone : MIN_RESIZED_ZONE_WIDTH;
  let zone = clamp(storedWidth ?? AUTO_ZONE_SHARE * width, smallest, largest);
  let list = width - zone - ZONE_GAP;
  if (storedWidth === null && viewMode === 'grid') {
    const natural = gridNaturalWidth(list);
    if (natural < list) {
      zone = clamp(width - natural - ZONE_GAP, smallest, largest);
      list = width - zone - ZONE_GAP;
    }
  }
  const length = Math.max(0, zone - ZONE_GAP * (n - 1));
  const { tracks, total } = distributeTracks(length, fractions, MIN_ROW_TRACK);
  return {
    orientation: 'row',
    zoneVisible: true,
    panels: panelsOf(tracks),
    listWidth: Math.max(0, list),
    zonePaneWidth: zone,
    zoneInScroll: total > length,
    scrollTargetIndex: targetIndex,
  };
}

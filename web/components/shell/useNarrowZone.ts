import { useCallback, useEffect, useRef, useState } from 'react';
import type { GroupSignal } from '../../stores/notes-store';

export interface NarrowZoneInput {
  /** The zone is visible and laid out in a column. */
  readonly narrowZoneMode: boolean;
  readonly zoneVisible: boolean;
  /** The workspace area has been measured. */
  readonly measured: boolean;
  /** The active group has an active tab. */
  readonly activeGroupShowsTab: boolean;
  readonly lastOpenSignal: GroupSignal | null;
}

/**
 * In the narrow zone mode the list and the zone take turns. The zone comes forward when the mode
 * is entered from a measured wider layout while a panel shows something, when something is opened,
 * or when the shelf is used; the list comes back on request, and whenever the mode ends.
 */
export function useNarrowZone({ narrowZoneMode, zoneVisible, measured, activeGroupShowsTab, lastOpenSignal }: NarrowZoneInput) {
  const [zoneExpanded, setZoneExpanded] = useState(false);
  const wasWideAndMeasured = useRef(false);
  const lastSeq = useRef<number | null>(lastOpenSignal?.seq ?? null);

  useEffect(() => {
    if (!narrowZoneMode || !zoneVisible) {
      setZoneExpanded(false);
    } else if (wasWideAndMeasured.current && activeGroupShowsTab) {
      setZoneExpanded(true);
    }
    wasWideAndMeasured.current = measured && !narrowZoneMode;
  }, [narrowZoneMode, zoneVisible, measured, activeGroupShowsTab]);

  useEffect(() => {
    const seq = lastOpenSignal?.seq ?? null;
    if (seq === lastSeq.current) return;
    lastSeq.current = seq;
    if (seq !== null && narrowZoneMode) setZoneExpanded(true);
  }, [lastOpenSignal, narrowZoneMode]);

  const showZone = useCallback(() => setZoneExpanded(true), []);
  const showList = useCallback(() => setZoneExpanded(false), []);
  return { zoneExpanded: narrowZoneMode && zoneExpanded, showZone, showList };
}

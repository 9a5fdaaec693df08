import { useCallback, useRef, useState } from 'react';
import { readPinnedSettings, toggleItemPin, toggleSectionPin, writePinnedSettings, type PinnedEntry } from '../../domain/settings-screen';
import { usePlatformAdapter } from '../../platform/adapter';

export interface PinnedSettingsApi {
  readonly entries: readonly PinnedEntry[];
  readonly toggleSection: (sectionId: string) => void;
  readonly toggleItem: (sectionId: string, itemId: string) => void;
}

/** The pin list, read once when the page opens and written at every change. */
export function usePinnedSettings(): PinnedSettingsApi {
  const adapter = usePlatformAdapter();
  const [entries, setEntries] = useState<readonly PinnedEntry[]>(() => readPinnedSettings(adapter));
  const latest = useRef(entries);
  const change = useCallback(
    (next: (current: readonly PinnedEntry[]) => PinnedEntry[]) => {
      const updated = next(latest.current);
      latest.current = updated;
      writePinnedSettings(adapter, updated);
      setEntries(updated);
    },
    [adapter],
  );
  const toggleSection = useCallback((sectionId: string) => change((e) => toggleSectionPin(e, sectionId)), [change]);
  const toggleItem = useCallback((sectionId: string, itemId: string) => change((e) => toggleItemPin(e, sectionId, itemId)), [change]);
  return { entries, toggleSection, toggleItem };
}

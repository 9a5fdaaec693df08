// The device name of the profile (`kelpa:device-name`): a plain key without a change event, so the
// page keeps one copy here and tells its readers (the sidebar header, the profile page) on rename.

import { useCallback, useSyncExternalStore } from 'react';
import { usePlatformAdapter, type PlatformAdapter } from '../../platform/adapter';
import { readDeviceName, SETTING_KEYS } from '../../platform/settings';

const listeners = new Set<() => void>();
let cached: { adapter: PlatformAdapter; name: string } | null = null;

function current(adapter: PlatformAdapter): string {
  if (cached === null || cached.adapter !== adapter) cached = { adapter, name: readDeviceName(adapter) };
  return cached.name;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Stores a new device name (already checked: not blank) and tells every reader of this page. */
export function renameDevice(adapter: PlatformAdapter, name: string): void {
  adapter.setSetting(SETTING_KEYS.deviceName, name);
  cached = { adapter, name };
  for (const listener of [...listeners]) listener();
}

/** The device name, created on first read. */
export function useDeviceName(): string {
  const adapter = usePlatformAdapter();
  const read = useCallback(() => current(adapter), [adapter]);
  return useSyncExternalStore(subscribe, read, read);
}

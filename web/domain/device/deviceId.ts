// The installation's identity: a random version-4 UUID kept in the page storage that every window
// shares, created on first use and never changed. It is the `device_id` of every row this
// installation writes.

import type { PlatformAdapter } from '../../platform/adapter/types';

export const DEVICE_ID_KEY = 'kelpa:device-id';

/** A random version-4 UUID (36 lower-case characters with hyphens). */
function randomDeviceId(): string {
  return globalThis.crypto.randomUUID();
}

/** The stored device id; a missing or empty value is replaced by a new one, stored and answered. */
export function getDeviceId(adapter: PlatformAdapter, newId: () => string = randomDeviceId): string {
  const stored = adapter.getSetting(DEVICE_ID_KEY);
  if (stored !== null && stored !== '') return stored;
  const id = newId();
  adapter.setSetting(DEVICE_ID_KEY, id);
  return id;
}

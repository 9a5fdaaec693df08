import { useCallback, useRef, useSyncExternalStore } from 'react';
import { useOptionalPlatformAdapter } from '../adapter/context';
import type { PlatformAdapter } from '../adapter/types';
import type { Setting } from './setting';

/**
 * The current value of `setting`, read through `adapter` or else the page's adapter from
 * `PlatformAdapterProvider`; the component re-renders after every write, in this window or
 * another. The value is parsed again only when the stored text changed, so object values keep
 * their identity between renders.
 */
export function useSetting<T>(setting: Setting<T>, adapter?: PlatformAdapter): T {
  const contextAdapter = useOptionalPlatformAdapter();
  const source = adapter ?? contextAdapter;
  if (source === null) throw new Error('useSetting needs an adapter or a PlatformAdapterProvider');
  const cache = useRef<{ setting: Setting<T>; stored: string | null; value: T } | null>(null);
  const read = useCallback((): T => {
    const stored = source.getSetting(setting.storageKey);
    const cached = cache.current;
    if (cached !== null && cached.setting === setting && cached.stored === stored) return cached.value;
    const value = setting.get(source);
    cache.current = { setting, stored, value };
    return value;
  }, [source, setting]);
  return useSyncExternalStore(setting.subscribe, read, read);
}

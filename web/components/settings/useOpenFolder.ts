import { useMemo } from 'react';
import { settingsCatalog } from '../../domain/settings-screen';
import { usePlatformAdapter } from '../../platform/adapter';
import { isAndroid, isDesktopRuntime } from '../../platform/runtime';

/** Opens an action item's folder; absent outside the desktop build and on Android. */
export function useOpenFolder(): ((itemId: string) => void) | undefined {
  const adapter = usePlatformAdapter();
  return useMemo(() => {
    if (!isDesktopRuntime() || isAndroid()) return undefined;
    return (itemId: string) => {
      const item = settingsCatalog.flatMap((section) => section.items).find((i) => i.id === itemId);
      if (item?.actionConfig === undefined) return;
      item.actionConfig.open(adapter).catch((err: unknown) => console.error(`[settings] failed to open folder for ${itemId}`, err));
    };
  }, [adapter]);
}

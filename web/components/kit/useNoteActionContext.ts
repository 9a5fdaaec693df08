import { useMemo } from 'react';
import type { ActionContext } from '../../domain/selection';
import { isDesktopRuntime } from '../../platform/runtime';
import { tabsEnabledSetting, useSetting, windowsEnabledSetting } from '../../platform/settings';

/** Tabs and windows from the settings; windows only on the desktop. */
export function useNoteActionContext(manualOrderAvailable: boolean): ActionContext {
  const tabsEnabled = useSetting(tabsEnabledSetting);
  const windowsEnabled = useSetting(windowsEnabledSetting);
  return useMemo(
    () => ({ manualOrderAvailable, tabsEnabled, windowsEnabled, windowsSupported: isDesktopRuntime() }),
    [manualOrderAvailable, tabsEnabled, windowsEnabled],
  );
}

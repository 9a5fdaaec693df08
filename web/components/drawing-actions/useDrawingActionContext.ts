import { useMemo } from 'react';
import type { ActionContext } from '../../domain/selection';
import { isDesktopRuntime } from '../../platform/runtime';
import { tabsEnabledSetting, useSetting, windowsEnabledSetting } from '../../platform/settings';

/** Drawings have no manual order; tabs and windows from the settings, windows only on the desktop. */
export function useDrawingActionContext(withWindows = true): ActionContext {
  const tabsEnabled = useSetting(tabsEnabledSetting);
  const windowsEnabled = useSetting(windowsEnabledSetting);
  return useMemo(
    () => ({
      manualOrderAvailable: false,
      tabsEnabled,
      windowsEnabled: withWindows && windowsEnabled,
      windowsSupported: isDesktopRuntime(),
    }),
    [tabsEnabled, windowsEnabled, withWindows],
  );
}

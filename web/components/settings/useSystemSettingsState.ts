import { useCallback, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { applyTrayPreference, readTrayEnabled } from '../../feature/desktop';
import { usePlatformAdapter } from '../../platform/adapter';
import { getDesktopEnvironment } from '../../platform/commands';
import { currentPlatform, isDesktopRuntime } from '../../platform/runtime';
import { micaEnabledSetting, useSetting } from '../../platform/settings';

export interface SystemSettingsState {
  readonly isDesktop: boolean;
  /** Inside the desktop host on Windows. */
  readonly isWindows: boolean;
  readonly trayEnabled: boolean;
  readonly toggleTray: (on: boolean) => void;
  readonly isGnome: boolean;
  readonly micaEnabled: boolean;
  readonly toggleMica: (on: boolean) => void;
}

/** The desktop-level settings: the tray switch, the GNOME wording and the window backdrop. */
export function useSystemSettingsState(): SystemSettingsState {
  const adapter = usePlatformAdapter();
  const { t } = useTranslation();
  const isDesktop = isDesktopRuntime();
  const isWindows = isDesktop && currentPlatform() === 'windows';
  const [trayEnabled, setTrayEnabled] = useState(() => readTrayEnabled(adapter));
  const [isGnome, setIsGnome] = useState(false);
  const micaEnabled = useSetting(micaEnabledSetting);

  useEffect(() => {
    if (!isDesktop || currentPlatform() !== 'linux') return;
    let live = true;
    getDesktopEnvironment()
      .then((desktop) => {
        if (desktop === '') throw new Error('no desktop environment is named');
        if (live) setIsGnome(desktop.split(':').includes('GNOME'));
      })
      .catch((err: unknown) => console.error('[settings] failed to detect desktop environment', err));
    return () => {
      live = false;
    };
  }, [isDesktop]);

  const toggleTray = useCallback(
    (on: boolean) => {
      setTrayEnabled(on);
      applyTrayPreference(
        adapter,
        on,
        () => t('settings.backgroundStatus'),
        () => t('settings.backgroundReason'),
      ).catch((err: unknown) => console.error('[settings] failed to apply tray preference', err));
    },
    [adapter, t],
  );
  const toggleMica = useCallback((on: boolean) => micaEnabledSetting.set(adapter, on), [adapter]);

  return { isDesktop, isWindows, trayEnabled, toggleTray, isGnome, micaEnabled, toggleMica };
}

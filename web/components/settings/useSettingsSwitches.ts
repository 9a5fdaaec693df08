import { useCallback, useMemo } from 'react';
import type { VisibilityContext } from '../../domain/settings-screen';
import { usePlatformAdapter } from '../../platform/adapter';
import { isAndroid } from '../../platform/runtime';
import {
  editorNoteColorSetting,
  satelliteNoteColorSetting,
  scrollbarStylingEnabledSetting,
  tabsEnabledSetting,
  tasksEnabledSetting,
  useSetting,
  windowsEnabledSetting,
} from '../../platform/settings';
import { useDrawingsSectionToggle } from '../drawings-section';
import { useSystemSettingsState, type SystemSettingsState } from './useSystemSettingsState';
import { useTabsToggle } from './useTabsToggle';

export interface SettingsSwitches {
  readonly switchValues: Readonly<Record<string, boolean>>;
  readonly onToggleSwitch: (id: string, on: boolean) => void;
  readonly visibility: VisibilityContext;
  readonly system: SystemSettingsState;
}

/**
 * The current value of every switch and what moving one does. On the profile page the tabs switch
 * stores its value directly, without the settings page's pinning and collapse question.
 */
export function useSettingsSwitches(page: 'settings' | 'profile'): SettingsSwitches {
  const adapter = usePlatformAdapter();
  const system = useSystemSettingsState();
  const drawings = useDrawingsSectionToggle();
  const toggleTabsWithConfirm = useTabsToggle();
  const scrollbar = useSetting(scrollbarStylingEnabledSetting);
  const editorColor = useSetting(editorNoteColorSetting);
  const satelliteColor = useSetting(satelliteNoteColorSetting);
  const tasks = useSetting(tasksEnabledSetting);
  const tabs = useSetting(tabsEnabledSetting);
  const windows = useSetting(windowsEnabledSetting);

  const switchValues = useMemo(
    () => ({
      'scrollbar-styling': scrollbar,
      'editor-note-color': editorColor,
      'satellite-note-color': satelliteColor,
      'tasks-enabled': tasks,
      'drawings-enabled': drawings.drawingsEnabled,
      tray: system.trayEnabled,
      mica: system.micaEnabled,
      'tabs-enabled': tabs,
      'windows-enabled': windows,
    }),
    [scrollbar, editorColor, satelliteColor, tasks, drawings.drawingsEnabled, system.trayEnabled, system.micaEnabled, tabs, windows],
  );

  const { toggleTray, toggleMica } = system;
  const { requestDrawingsEnabled } = drawings;
  const onToggleSwitch = useCallback(
    (id: string, on: boolean) => {
      switch (id) {
        case 'tray':
          return toggleTray(on);
        case 'mica':
          return toggleMica(on);
        case 'drawings-enabled':
          return requestDrawingsEnabled(on);
        case 'tabs-enabled':
          if (page === 'settings') return toggleTabsWithConfirm(on);
          return tabsEnabledSetting.set(adapter, on);
        case 'editor-note-color':
          editorNoteColorSetting.set(adapter, on);
          if (!on) satelliteNoteColorSetting.set(adapter, false);
          return;
        case 'satellite-note-color':
          return satelliteNoteColorSetting.set(adapter, on);
        case 'tasks-enabled':
          return tasksEnabledSetting.set(adapter, on);
        case 'windows-enabled':
          return windowsEnabledSetting.set(adapter, on);
        case 'scrollbar-styling':
          return scrollbarStylingEnabledSetting.set(adapter, on);
      }
    },
    [adapter, page, toggleTray, toggleMica, requestDrawingsEnabled, toggleTabsWithConfirm],
  );

  const visibility = useMemo<VisibilityContext>(
    () => ({
      editorNoteColor: editorColor,
      drawingsEnabled: drawings.drawingsEnabled,
      micaEnabled: system.micaEnabled,
      isWindowsDesktop: system.isWindows,
      isAndroid: isAndroid(),
    }),
    [editorColor, drawings.drawingsEnabled, system.micaEnabled, system.isWindows],
  );

  return { switchValues, onToggleSwitch, visibility, system };
}

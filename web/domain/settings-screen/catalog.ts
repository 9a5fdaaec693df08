// Every setting the settings screen and the profile page show, grouped in sections. Section and
// item ids are fixed texts: the pin list stores them.

import type { PlatformAdapter } from '../../platform/adapter';
import {
  batchOpenWarningSetting,
  maxMountedEditorsSetting,
  maxSatelliteWindowsSetting,
  micaEffectTypeSetting,
  noteBodyLinesSetting,
  type Setting,
} from '../../platform/settings';
import { openBackupFolder } from '../backup';
import { openDrawingsFolder } from '../drawings/paths/backdropFiles';

type SettingsItemKind = 'switch' | 'number' | 'choice' | 'action' | 'hotkey' | 'row';

export interface NumberConfig {
  readonly min: number;
  readonly max: number;
  /** Width of the input in pixels. */
  readonly width: number;
  readonly setting: Setting<number>;
}

export interface ChoiceConfig {
  readonly options: readonly { readonly value: string; readonly labelKey: string }[];
  readonly setting: Setting<string>;
}

interface ActionConfig {
  readonly open: (adapter: PlatformAdapter) => Promise<void>;
  readonly placeholderKey: string;
}

export interface SettingsItem {
  readonly id: string;
  /** "row": a selectable row (a language, a theme, a week start, the device name). */
  readonly kind: SettingsItemKind;
  readonly labelKey: string;
  readonly labelGnomeKey?: string;
  readonly tooltipKey?: string;
  readonly tooltipGnomeKey?: string;
  readonly androidUnsupported?: boolean;
  readonly numberConfig?: NumberConfig;
  readonly choiceConfig?: ChoiceConfig;
  readonly actionConfig?: ActionConfig;
}

export interface SettingsSection {
  readonly id: string;
  readonly titleKey: string;
  readonly pinnable: boolean;
  readonly items: readonly SettingsItem[];
}

const row = (id: string, labelKey: string, extra: Partial<SettingsItem> = {}): SettingsItem => ({ id, kind: 'row', labelKey, ...extra });
const toggle = (id: string, labelKey: string, tooltipKey: string, extra: Partial<SettingsItem> = {}): SettingsItem => ({
  id,
  kind: 'switch',
  labelKey,
  tooltipKey,
  ...extra,
});
const numberItem = (id: string, labelKey: string, tooltipKey: string, numberConfig: NumberConfig, extra: Partial<SettingsItem> = {}) => ({
  id,
  kind: 'number' as const,
  labelKey,
  tooltipKey,
  numberConfig,
  ...extra,
});

export const settingsCatalog: readonly SettingsSection[] = [
  { id: 'profile', titleKey: 'settings.profileLabel', pinnable: true, items: [row('device-name', 'settings.deviceName')] },
  {
    id: 'language',
    titleKey: 'settings.languageLabel',
    pinnable: true,
    items: [row('ru', 'settings.languageRussian'), row('en', 'settings.languageEnglish')],
  },
  {
    id: 'week-start',
    titleKey: 'settings.weekStartLabel',
    pinnable: true,
    items: [row('monday', 'settings.weekStartMonday'), row('sunday', 'settings.weekStartSunday')],
  },
  {
    id: 'theme',
    titleKey: 'profileMenu.themeLabel',
    pinnable: true,
    items: [
      row('light', 'profileMenu.themeLight'),
      row('dark', 'profileMenu.themeDark'),
      row('auto', 'profileMenu.themeAuto'),
      toggle('scrollbar-styling', 'settings.scrollbarStylingLabel', 'settings.scrollbarStylingTooltip'),
    ],
  },
  {
    id: 'editor',
    titleKey: 'settings.editorLabel',
    pinnable: true,
    items: [
      toggle('editor-note-color', 'settings.editorNoteColorLabel', 'settings.editorNoteColorTooltip'),
      toggle('satellite-note-color', 'settings.satelliteNoteColorLabel', 'settings.satelliteNoteColorTooltip', {
        androidUnsupported: true,
      }),
    ],
  },
  {
    id: 'tasks',
    titleKey: 'settings.tasksLabel',
    pinnable: true,
    items: [toggle('tasks-enabled', 'settings.tasksEnabledLabel', 'settings.tasksEnabledTooltip')],
  },
  {
    id: 'drawings',
    titleKey: 'settings.drawingsLabel',
    pinnable: true,
    items: [
      toggle('drawings-enabled', 'settings.drawingsEnabledLabel', 'settings.drawingsEnabledTooltip'),
      {
        id: 'media-folder',
        kind: 'action',
        labelKey: 'settings.mediaFolderLabel',
        tooltipKey: 'settings.mediaTooltip',
        androidUnsupported: true,
        actionConfig: { open: openDrawingsFolder, placeholderKey: 'settings.mediaPlaceholder' },
      },
    ],
  },
  {
    id: 'list',
    titleKey: 'settings.listLabel',
    pinnable: true,
    items: [
      numberItem('note-body-lines', 'settings.maxBodyLinesLabel', 'settings.maxBodyLinesTooltip', {
        min: 1,
        max: 50,
        width: 56,
        setting: noteBodyLinesSetting,
      }),
    ],
  },
  {
    id: 'system',
    titleKey: 'settings.systemLabel',
    pinnable: true,
    items: [
      toggle('tray', 'settings.trayToggleOther', 'settings.trayTooltipOther', {
        labelGnomeKey: 'settings.trayToggleGnome',
        tooltipGnomeKey: 'settings.trayTooltipGnome',
        androidUnsupported: true,
      }),
      { id: 'quick-note', kind: 'hotkey', labelKey: 'settings.quickNoteLabel', androidUnsupported: true },
      toggle('mica', 'settings.micaToggle', 'settings.micaTooltip'),
      {
        id: 'mica-effect',
        kind: 'choice',
        labelKey: 'settings.micaEffectLabel',
        tooltipKey: 'settings.micaEffectTooltip',
        choiceConfig: {
          options: [
            { value: 'mica', labelKey: 'settings.micaEffectMica' },
            { value: 'micaAlt', labelKey: 'settings.micaEffectMicaAlt' },
            { value: 'acrylic', labelKey: 'settings.micaEffectAcrylic' },
          ],
          setting: micaEffectTypeSetting as Setting<string>,
        },
      },
    ],
  },
  {
    id: 'windows',
    titleKey: 'settings.windowModeSection',
    pinnable: true,
    items: [
      toggle('tabs-enabled', 'settings.tabsEnabledLabel', 'settings.tabsEnabledTooltip'),
      numberItem('max-mounted-editors', 'settings.maxMountedEditorsLabel', 'settings.maxMountedEditorsTooltip', {
        min: 4,
        max: 50,
        width: 52,
        setting: maxMountedEditorsSetting,
      }),
      toggle('windows-enabled', 'settings.windowsEnabledLabel', 'settings.windowsEnabledTooltip', { androidUnsupported: true }),
      numberItem(
        'max-satellite-windows',
        'settings.maxSatelliteWindowsLabel',
        'settings.maxSatelliteWindowsTooltip',
        { min: 1, max: 50, width: 52, setting: maxSatelliteWindowsSetting },
        { androidUnsupported: true },
      ),
      numberItem('batch-open-warning', 'settings.batchOpenWarningLabel', 'settings.batchOpenWarningTooltip', {
        min: 1,
        max: 100,
        width: 52,
        setting: batchOpenWarningSetting,
      }),
    ],
  },
  {
    id: 'backup',
    titleKey: 'settings.backupLabel',
    pinnable: false,
    items: [
      {
        id: 'backup-folder',
        kind: 'action',
        labelKey: 'settings.backupFolderLabel',
        tooltipKey: 'settings.backupTooltip',
        androidUnsupported: true,
        actionConfig: { open: (adapter) => openBackupFolder(adapter), placeholderKey: 'settings.backupPlaceholder' },
      },
    ],
  },
];

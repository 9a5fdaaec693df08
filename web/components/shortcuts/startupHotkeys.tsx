import { Button, Stack, Text } from '@mantine/core';
import { notifications } from '@mantine/notifications';
import {
  globalHotkeysSupported,
  hotkeyPlatform,
  isHotkeyAction,
  readHotkeyPreference,
  effectiveAccelerator,
  startupHotkeyFailureText,
  type HotkeyController,
  type MessagePart,
} from '../../domain/settings-screen';
import { i18n } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter';
import type { HotkeyStatus } from '../../platform/commands';
import { OPEN_SETTINGS_EVENT } from '../../platform/settings';
import { pageHotkeyController } from './pageHotkeyController';

/**
 * Sends the stored shortcuts through `controller`; the first call answers the statuses that carry
 * an error, every later call none. A failed call is logged and answers none.
 */
export function startupApplier(controller: HotkeyController): (adapter: PlatformAdapter) => Promise<HotkeyStatus[]> {
  let appliedOnce = false;
  return async (adapter) => {
    try {
      const statuses = await controller.applyPreferences(adapter);
      if (appliedOnce) return [];
      appliedOnce = true;
      return statuses.filter((status) => status.error !== null);
    } catch (err) {
      console.error('[hotkey] failed to apply global hotkeys at startup', err);
      return [];
    }
  };
}

let pageApplier: ((adapter: PlatformAdapter) => Promise<HotkeyStatus[]>) | null = null;

/** The page's own start-up apply, over the page's controller. */
function applyHotkeysAtStartup(adapter: PlatformAdapter): Promise<HotkeyStatus[]> {
  pageApplier ??= startupApplier(pageHotkeyController());
  return pageApplier(adapter);
}

function textOf(part: MessagePart): string {
  const values: Record<string, string> = {};
  for (const [name, value] of Object.entries(part.values ?? {})) values[name] = typeof value === 'string' ? value : i18n.t(value.textKey);
  return i18n.t(part.key, values);
}

/** One red notice that stays until closed, a line per failed shortcut, with a way to the settings. */
function showStartupHotkeyFailures(lines: readonly string[], openSettings: () => void): void {
  if (lines.length === 0) return;
  const id = notifications.show({
    color: 'red',
    autoClose: false,
    title: i18n.t('globalHotkeys.startupFailedTitle'),
    message: (
      <Stack gap={6} align="flex-start">
        {lines.map((line) => (
          <Text key={line} size="sm">
            {line}
          </Text>
        ))}
        <Button
          size="compact-xs"
          variant="filled"
          onClick={() => {
            notifications.hide(id);
            openSettings();
          }}
        >
          {i18n.t('globalHotkeys.startupFailedAction')}
        </Button>
      </Stack>
    ),
  });
}

/** The main window's start: where the program registers shortcuts itself, apply them and report failures. */
export async function startGlobalHotkeys(adapter: PlatformAdapter): Promise<void> {
  if (!globalHotkeysSupported()) return;
  try {
    const failed = await applyHotkeysAtStartup(adapter);
    const platform = hotkeyPlatform();
    const lines = failed.map((status) => {
      const action = isHotkeyAction(status.action) ? status.action : 'quick-note';
      return textOf(
        startupHotkeyFailureText(status, effectiveAccelerator(readHotkeyPreference(adapter, action), action, platform), platform),
      );
    });
    showStartupHotkeyFailures(lines, () => window.dispatchEvent(new CustomEvent(OPEN_SETTINGS_EVENT)));
  } catch (err) {
    console.error('[hotkeys] startup notification failed', err);
  }
}

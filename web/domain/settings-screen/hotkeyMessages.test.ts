import i18next from 'i18next';
import { beforeAll, describe, expect, it } from 'vitest';
import { translationResources } from '../../locales';
import type { HotkeyStatus } from '../../platform/commands';
import {
  classifyHotkeyError,
  hotkeyFieldMessage,
  startupHotkeyFailureText,
  type FieldMessageInput,
  type MessagePart,
} from './hotkeyMessages';

const i18n = i18next.createInstance();
beforeAll(async () => {
  await i18n.init({ ...translationResources, lng: 'en' });
});

function words(parts: readonly MessagePart[]): string {
  return parts
    .map((part) => {
      const values: Record<string, string> = {};
      for (const [name, value] of Object.entries(part.values ?? {}))
        values[name] = typeof value === 'string' ? value : i18n.t(value.textKey);
      return i18n.t(part.key, values);
    })
    .join(' ');
}

const N = 'Control+Shift+KeyN';
const K = 'Control+Alt+KeyK';
const status = (active: string | null, error: string | null = null): HotkeyStatus => ({ action: 'quick-note', active, error });
const input = (over: Partial<FieldMessageInput>): FieldMessageInput => ({
  platform: 'windows',
  value: N,
  otherLabel: 'Screenshot',
  validation: null,
  failed: undefined,
  status: status(N),
  ...over,
});

describe('classifying host messages', () => {
  it.each([
    ['hotkey_occupied: HotKey already registered', 'occupied'],
    ['hotkey_own_conflict: Control+KeyA', 'ownConflict'],
    ['hotkey_invalid: bad key', 'invalid'],
    ['hotkey_release_failed: x', 'releaseFailed'],
    ['hotkey_refused: registered nothing instead of KeyA', 'refused'],
    ['something else', 'refused'],
    [' hotkey_occupied:', 'refused'],
  ])('%s is %s', (message, kind) => {
    expect(classifyHotkeyError(message)).toBe(kind);
  });
});

describe("a shortcut field's message", () => {
  it.each<[string, Partial<FieldMessageInput>, string | null]>([
    ['nothing to say', {}, null],
    [
      'own conflict from the field',
      { validation: { reason: 'ownConflict', accelerator: K } },
      'error: Ctrl+Alt+K is already assigned to “Screenshot”.',
    ],
    [
      'Ctrl+Break',
      { validation: { reason: 'ctrlBreak' } },
      'error: Windows turns Ctrl+Pause into Break — that shortcut would never fire. Use Pause without Ctrl, or with Alt.',
    ],
    ['no modifier', { validation: { reason: 'noModifier' } }, 'error: Add Ctrl, Alt or Win'],
    ['no modifier on macOS', { platform: 'macos', validation: { reason: 'noModifier' } }, 'error: Add ⌘, ⌥ or ⌃'],
    [
      'a refused recording keeps the previous combination',
      { failed: { accelerator: K, error: 'hotkey_occupied: HotKey already registered' } },
      'error: Ctrl+Alt+K is taken by another program. Choose a different shortcut. Ctrl+Shift+N stays assigned',
    ],
    [
      'a refused recording with nothing registered',
      { status: status(null), failed: { accelerator: K, error: 'hotkey_invalid: x' } },
      'error: The system refused to assign Ctrl+Alt+K. The hotkey is not working right now',
    ],
    [
      'a failed release',
      { failed: { accelerator: K, error: 'hotkey_release_failed: x' } },
      'error: The system did not release the shortcut — it may still be active. Restart Kelpa if the keys get in the way.',
    ],
    [
      'a status error about the value',
      { status: status(null, 'hotkey_own_conflict: Control+Shift+KeyN') },
      'error: Ctrl+Shift+N is already assigned to “Screenshot”. The hotkey is not working right now',
    ],
    ['a status error while off says nothing', { value: null, status: status(null, 'hotkey_occupied: x') }, null],
    [
      'a failed release shows even while off',
      { value: null, status: status(null, 'hotkey_release_failed: x') },
      'error: The system did not release the shortcut — it may still be active. Restart Kelpa if the keys get in the way.',
    ],
    [
      'an editor shortcut warns',
      { value: 'Control+KeyB', status: status('Control+KeyB') },
      'warning: Ctrl+B is “Bold” in the editor: while the hotkey is assigned, it will not work there',
    ],
    ['Control+Enter never warns', { value: 'Control+Enter', status: status('Control+Enter') }, null],
  ])('%s', (_name, over, expected) => {
    const message = hotkeyFieldMessage(input(over));
    expect(message === null ? null : `${message.kind}: ${words(message.parts)}`).toBe(expected);
  });
});

describe('the start-up notice', () => {
  it.each<[string, string, string]>([
    ['hotkey_occupied: x', N, 'Ctrl+Shift+N for “Quick note” is taken by another program. You can change it in Settings'],
    [
      'hotkey_release_failed: x',
      N,
      'The system did not release Ctrl+Shift+N for “Quick note” — it may still be active. Restart Kelpa if the keys get in the way',
    ],
    ['hotkey_invalid: x', N, 'The system refused to assign Ctrl+Shift+N for “Quick note”. You can change it in Settings'],
  ])('%s', (error, accelerator, expected) => {
    const line = words([startupHotkeyFailureText({ action: 'quick-note', active: null, error }, accelerator, 'windows')]);
    expect(line).toBe(expected);
  });
});

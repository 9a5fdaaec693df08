// The wording of a shortcut field's error and warning lines and of the start-up notice, as text
// keys with their values; the screens translate them.

import type { HotkeyStatus } from '../../platform/commands';
import { editorShortcutFor } from '../markdown-editing';
import type { AcceleratorProblem } from './accelerator';
import type { FailedRecording } from './hotkeyController';
import { displayAccelerator, type HotkeyPlatform } from './hotkeyDisplay';
import type { HotkeyAction } from './hotkeyPreference';

export type HotkeyErrorKind = 'occupied' | 'ownConflict' | 'invalid' | 'releaseFailed' | 'refused';

/** The kind of a host status message, by its prefix alone. */
export function classifyHotkeyError(message: string): HotkeyErrorKind {
  if (message.startsWith('hotkey_occupied:')) return 'occupied';
  if (message.startsWith('hotkey_own_conflict:')) return 'ownConflict';
  if (message.startsWith('hotkey_invalid:')) return 'invalid';
  if (message.startsWith('hotkey_release_failed:')) return 'releaseFailed';
  return 'refused';
}

/** A value of a sentence: a ready text, or a text key to translate first. */
type MessageValue = string | { readonly textKey: string };

/** One sentence: a text key with its values; a message's sentences are shown with a blank between. */
export interface MessagePart {
  readonly key: string;
  readonly values?: Readonly<Record<string, MessageValue>>;
}

export type FieldMessage =
  { readonly kind: 'error'; readonly parts: readonly MessagePart[] } | { readonly kind: 'warning'; readonly parts: readonly MessagePart[] };

/** The field's own check of a recorded combination. */
export interface LocalValidation {
  readonly reason: AcceleratorProblem;
  /** The refused combination (for ownConflict). */
  readonly accelerator?: string;
}

export interface FieldMessageInput {
  readonly platform: HotkeyPlatform;
  /** The action's effective accelerator. */
  readonly value: string | null;
  /** The other action's label, already translated. */
  readonly otherLabel: string;
  readonly validation: LocalValidation | null;
  readonly failed: FailedRecording | undefined;
  readonly status: HotkeyStatus | undefined;
}

export const HOTKEY_ACTION_LABEL_KEYS: Readonly<Record<HotkeyAction, string>> = {
  'quick-note': 'settings.hotkeyActionQuickNote',
  'capture-screen': 'settings.hotkeyActionCapture',
};

function kindSentence(kind: HotkeyErrorKind, shortcut: string, other: string): MessagePart {
  switch (kind) {
    case 'occupied':
      return { key: 'settings.hotkeyErrorOccupied', values: { shortcut } };
    case 'ownConflict':
      return { key: 'settings.hotkeyErrorOwnConflict', values: { shortcut, other } };
    default:
      return { key: 'settings.hotkeyErrorRefused', values: { shortcut } };
  }
}

function stateSentence(status: HotkeyStatus | undefined, platform: HotkeyPlatform): MessagePart {
  if (status?.active) return { key: 'settings.hotkeyKeptPrevious', values: { shortcut: displayAccelerator(status.active, platform) } };
  return { key: 'settings.hotkeyNotActive' };
}

const error = (...parts: MessagePart[]): FieldMessage => ({ kind: 'error', parts });

/** The first rule that applies gives the field's error line or its warning line; null for neither. */
export function hotkeyFieldMessage({ platform, value, otherLabel, validation, failed, status }: FieldMessageInput): FieldMessage | null {
  const show = (accelerator: string) => displayAccelerator(accelerator, platform);
  if (validation !== null) {
    switch (validation.reason) {
      case 'ownConflict':
        return error({
          key: 'settings.hotkeyErrorOwnConflict',
          values: { shortcut: show(validation.accelerator ?? ''), other: otherLabel },
        });
      case 'ctrlBreak':
        return error({ key: 'settings.hotkeyErrorCtrlBreak' });
      case 'noModifier':
        return error({ key: platform === 'macos' ? 'settings.hotkeyErrorNoModifierMac' : 'settings.hotkeyErrorNoModifier' });
      case 'unsupportedKey':
        return error({ key: 'settings.hotkeyErrorUnsupportedKey' });
    }
  }
  if (failed !== undefined) {
    const kind = classifyHotkeyError(failed.error);
    if (kind === 'releaseFailed') return error({ key: 'settings.hotkeyErrorReleaseFailed' });
    return error(kindSentence(kind, show(failed.accelerator), otherLabel), stateSentence(status, platform));
  }
  if (status?.error) {
    const kind = classifyHotkeyError(status.error);
    if (kind === 'releaseFailed') return error({ key: 'settings.hotkeyErrorReleaseFailed' });
    if (value !== null) return error(kindSentence(kind, show(value), otherLabel), stateSentence(status, platform));
  }
  if (value !== null) {
    const editor = editorShortcutFor(value, platform === 'macos' ? 'macos' : 'windows');
    if (editor !== null) {
      return {
        kind: 'warning',
        parts: [{ key: 'settings.hotkeyWarnEditor', values: { shortcut: show(value), command: { textKey: editor.label } } }],
      };
    }
  }
  return null;
}

/** One line of the start-up notice for a status that carries an error. */
export function startupHotkeyFailureText(status: HotkeyStatus, accelerator: string | null, platform: HotkeyPlatform): MessagePart {
  const action = status.action === 'capture-screen' ? 'capture-screen' : 'quick-note';
  const values = {
    shortcut: accelerator === null ? '' : displayAccelerator(accelerator, platform),
    action: { textKey: HOTKEY_ACTION_LABEL_KEYS[action] },
  };
  const kind = classifyHotkeyError(status.error ?? '');
  if (kind === 'occupied') return { key: 'globalHotkeys.startupFailedBody', values };
  if (kind === 'releaseFailed') return { key: 'globalHotkeys.startupReleaseFailedBody', values };
  return { key: 'globalHotkeys.startupRefusedBody', values };
}

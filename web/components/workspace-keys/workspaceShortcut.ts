// Which window-level workspace shortcut a key press is: splitting the active panel, stepping
// through its history, or asking the visible panels to open their find panels.

import { isFindShortcut } from '../place/latinKey';

export type WorkspaceShortcut = 'split' | 'back' | 'forward' | 'find';

export interface ShortcutPress {
  readonly key: string;
  readonly code: string;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  readonly altKey: boolean;
  readonly shiftKey: boolean;
}

/** The shortcut of a press, or null. `mac` reads Cmd where other systems read Ctrl. */
export function workspaceShortcutOf(press: ShortcutPress, mac: boolean): WorkspaceShortcut | null {
  const primary = mac ? press.metaKey : press.ctrlKey;
  if (primary && !press.altKey && !press.shiftKey && (press.key === '\\' || press.code === 'Backslash')) return 'split';
  if (press.altKey && !press.ctrlKey && !press.metaKey && !press.shiftKey) {
    if (press.key === 'ArrowLeft') return 'back';
    if (press.key === 'ArrowRight') return 'forward';
  }
  if (isFindShortcut(press, mac)) return 'find';
  return null;
}

import { useEffect, useRef } from 'react';
import { currentPlatform } from '../../platform/runtime';
import { keyForDialog } from '../../platform/theme';
import { workspaceShortcutOf } from './workspaceShortcut';

export interface WorkspaceShortcutActions {
  /** Asks every visible panel to open its find panel; true when any did. */
  readonly findInActivePanel: () => boolean;
  /** At least one panel is shown, so back and forward have a history to step through. */
  readonly hasHistoryPanel: boolean;
  readonly goBack: () => void;
  readonly goForward: () => void;
  /** Opens an empty panel after the active one. */
  readonly splitGroup: () => void;
}

const inHotkeyRecorder = (target: EventTarget | null) => target instanceof Element && target.closest('[data-hotkey-recorder]') !== null;

/**
 * The window's workspace shortcuts, heard before anything else on the page: Ctrl+\ splits the
 * active panel, Alt+Left/Right step through its history, Ctrl+F opens the find panels of the
 * visible panels (when none can, the press goes on to the list's own Ctrl+F). A shortcut recorder
 * field and an open dialog keep every press for themselves.
 */
export function useWorkspaceShortcuts(actions: WorkspaceShortcutActions): void {
  const latest = useRef(actions);
  latest.current = actions;

  useEffect(() => {
    const mac = currentPlatform() === 'macos';
    const onKeyDown = (event: KeyboardEvent) => {
      if (inHotkeyRecorder(event.target) || keyForDialog(event)) return;
      const shortcut = workspaceShortcutOf(event, mac);
      if (shortcut === null) return;
      const current = latest.current;
      switch (shortcut) {
        case 'split':
          event.preventDefault();
          current.splitGroup();
          return;
        case 'back':
        case 'forward':
          if (!current.hasHistoryPanel) return;
          event.preventDefault();
          if (shortcut === 'back') current.goBack();
          else current.goForward();
          return;
        case 'find':
          if (current.findInActivePanel()) event.preventDefault();
          return;
      }
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, []);
}

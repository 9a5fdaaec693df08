// The canvas's keys, in the order they are tried, and the layout-independent letter of a press.

export interface KeyPress {
  readonly key: string;
  readonly code: string;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  readonly shiftKey: boolean;
}

/**
 * The key itself, lower-cased, when it is one ASCII letter or digit; else the digit of a physical
 * digit key; else the letter of a physical letter key when the key gave no printable ASCII
 * character; else null. So Ctrl+Z works on any layout.
 */
export function shortcutLetter(event: Pick<KeyPress, 'key' | 'code'>): string | null {
  if (/^[A-Za-z0-9]$/.test(event.key)) return event.key.toLowerCase();
  const digit = /^Digit([0-9])$/.exec(event.code);
  if (digit) return digit[1] ?? null;
  const printableAscii = event.key.length === 1 && event.key.charCodeAt(0) >= 0x20 && event.key.charCodeAt(0) < 0x7f;
  const letter = /^Key([A-Z])$/.exec(event.code);
  if (letter && !printableAscii) return letter[1]?.toLowerCase() ?? null;
  return null;
}

export type CanvasKeyAction = 'deselect' | 'select-tool' | 'end-gesture' | 'close' | 'delete' | 'undo' | 'redo' | 'save' | 'copy';

export interface CanvasKeyState {
  readonly hasSelection: boolean;
  readonly toolIsSelect: boolean;
  /** A pointer gesture (drawing, moving, resizing) is running. */
  readonly gestureRunning: boolean;
  /** The host has something that Escape closes (a capture to leave, a full screen to end). */
  readonly canClose: boolean;
}

/**
 * What a key press does on the canvas, null when it is not the canvas's; every action prevents the
 * default. Escape cancels the first of the selection, a tool other than select, a running gesture
 * and the host's closable state; with none of them the canvas has nothing to cancel, and Escape
 * goes on to the window as if the focus were elsewhere.
 */
export function canvasKeyAction(event: KeyPress, state: CanvasKeyState): CanvasKeyAction | null {
  if (event.key === 'Escape') {
    if (state.hasSelection) return 'deselect';
    if (!state.toolIsSelect) return 'select-tool';
    if (state.gestureRunning) return 'end-gesture';
    return state.canClose ? 'close' : null;
  }
  if ((event.key === 'Delete' || event.key === 'Backspace') && state.hasSelection) return 'delete';
  if (!(event.ctrlKey || event.metaKey)) return null;
  switch (shortcutLetter(event)) {
    case 'z':
      return event.shiftKey ? 'redo' : 'undo';
    case 'y':
      return 'redo';
    case 's':
      return 'save';
    case 'c':
      return 'copy';
    default:
      return null;
  }
}

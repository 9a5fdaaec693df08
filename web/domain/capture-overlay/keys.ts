// The overlay's own keys while no region is accepted yet. Once a region is accepted the annotation
// canvas takes the keys (Escape, Delete, undo and redo, Ctrl+S, Ctrl+C) and hands save, copy and
// close back to the overlay.

import type { OverlayPhase } from './constants';

export type OverlayKeyAction = 'leave' | null;

export interface OverlayKey {
  readonly key: string;
  /** The discard dialog is open: it has the keys. */
  readonly dialogOpen: boolean;
}

export function overlayKeyAction(phase: OverlayPhase, event: OverlayKey): OverlayKeyAction {
  if (event.dialogOpen || phase !== 'select') return null;
  return event.key === 'Escape' ? 'leave' : null;
}

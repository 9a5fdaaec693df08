// The main window's reading of "entity-return" for a drawing: the id must be one plain file-name
// component (anything else counts as a missing drawing and is logged), and the pickup is rebuilt
// from its two known fields only.

import { plainDrawingIdOrNull } from '../../domain/drawings';
import type { DrawingPickup } from './returnDrawingToMain';

/** The pickup of a hand-off, or null when the payload carries none. */
function readDrawingPickup(value: unknown): DrawingPickup | null {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  const fields = value as Record<string, unknown>;
  return { mode: fields['mode'] === 'edit' ? 'edit' : 'view', undoLost: fields['undoLost'] === true };
}

/** The returned drawing's id and pickup, or null for an id no drawing can have. */
export function readReturnedDrawing(id: string, drawing: unknown): { id: string; pickup: DrawingPickup | null } | null {
  const plain = plainDrawingIdOrNull(id, '[drawing-window] "entity-return"');
  return plain === null ? null : { id: plain, pickup: readDrawingPickup(drawing) };
}

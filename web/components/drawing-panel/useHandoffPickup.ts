// What the panel takes over when it mounts for a drawing: a hand-off pickup staged in the notes
// store (the mode to start in and whether the undo history stayed behind), or the mark of a
// drawing the gallery has just created (it opens in edit mode).

import { notifications } from '@mantine/notifications';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { DrawingPanelMode } from '../../domain/drawing-panel';
import { justCreatedDrawings } from '../../feature/drawing-actions';
import type { NotesStore } from '../../stores/notes-store';

interface HandoffPickup {
  readonly mode: DrawingPanelMode;
  readonly undoLost: boolean;
}

function asPickup(value: unknown): HandoffPickup | null {
  if (typeof value !== 'object' || value === null) return null;
  const { mode, undoLost } = value as { mode?: unknown; undoLost?: unknown };
  return { mode: mode === 'edit' ? 'edit' : 'view', undoLost: undoLost === true };
}

/** Answers whether a hand-off brought the drawing; calls `startIn` with the mode to start in. */
export function useHandoffPickup(notes: NotesStore, drawingId: string, startIn: (mode: DrawingPanelMode) => void): boolean {
  const { t } = useTranslation();
  const [handoff, setHandoff] = useState(false);
  useEffect(() => {
    const pickup = asPickup(notes.takeDrawingPickup(drawingId));
    setHandoff(pickup !== null);
    if (pickup !== null) {
      if (pickup.mode === 'edit') startIn('edit');
      if (pickup.undoLost) notifications.show({ color: 'gray', message: t('drawingPanel.undoNotTransferred') });
    } else if (justCreatedDrawings.take(drawingId)) {
      startIn('edit');
    }
    // Taken once per drawing id.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [notes, drawingId]);
  return handoff;
}

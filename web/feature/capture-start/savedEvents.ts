// The two events the capture overlay sends the main window once it has saved: "capture-saved"
// (a notification with the drawing's file and an action to open it) and "drawing-handoff" (the
// drawing opens in the main window for editing).

import { i18n } from '../../locales';
import type { CaptureNotices } from './notices';

export interface CaptureSavedPayload {
  readonly path: string | null;
  readonly drawingId: string;
  readonly clipboardCopied: boolean;
  readonly exportFailed: boolean;
}

const record = (payload: unknown): Record<string, unknown> =>
  typeof payload === 'object' && payload !== null ? (payload as Record<string, unknown>) : {};

/** Null for a payload without a drawing id; a missing flag reads as a failure of that step. */
export function readCaptureSaved(payload: unknown): CaptureSavedPayload | null {
  const p = record(payload);
  const drawingId = p['drawingId'];
  if (typeof drawingId !== 'string' || drawingId === '') return null;
  return {
    path: typeof p['path'] === 'string' && p['path'] !== '' ? p['path'] : null,
    drawingId,
    clipboardCopied: p['clipboardCopied'] === true,
    exportFailed: p['exportFailed'] === true,
  };
}

/** What the saved notification says: green with the path (or the sketch text), yellow with remarks. */
export function captureSavedContent(saved: Omit<CaptureSavedPayload, 'drawingId'>): { color: 'green' | 'yellow'; text: string } {
  const remarks: string[] = [];
  if (!saved.clipboardCopied) remarks.push(i18n.t('capture.savedClipboardFailedMessage'));
  if (saved.exportFailed) remarks.push(i18n.t('drawings.exportFailedMessage'));
  if (remarks.length > 0) return { color: 'yellow', text: remarks.join(' ') };
  return { color: 'green', text: saved.path ?? i18n.t('capture.savedSketchMessage') };
}

export function onCaptureSaved(payload: unknown, openDrawing: (id: string) => Promise<void>, notices: CaptureNotices): void {
  const saved = readCaptureSaved(payload);
  if (saved === null) {
    console.warn('[capture] "capture-saved" without a drawing id', payload);
    return;
  }
  notices.captureSaved({
    ...saved,
    onOpen: (id) => void openDrawing(id).catch((error: unknown) => console.error('[capture] failed to open the drawing', error)),
  });
}

export function onDrawingHandoff(payload: unknown, openDrawing: (id: string) => Promise<void>, drawingsEnabled: boolean): void {
  const drawingId = record(payload)['drawingId'];
  if (typeof drawingId !== 'string' || drawingId === '' || !drawingsEnabled) return;
  void openDrawing(drawingId).catch((error: unknown) => console.error('[capture] failed to open the handed-off drawing', error));
}

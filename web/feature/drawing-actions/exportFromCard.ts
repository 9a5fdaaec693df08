// Exporting a saved drawing from its card or row through the save dialog.

import type { PlatformAdapter } from '../../platform/adapter/types';
import { exportSavedDrawing, pageExportDeps, type ExportDeps, type ExportDialogOptions } from '../../domain/drawings';

export interface CardExportReports {
  /** The drawing is gone (purged meanwhile). */
  missing(): void;
  failed(error: unknown): void;
}

export async function exportDrawingFromCard(
  adapter: PlatformAdapter,
  drawingId: string,
  options: ExportDialogOptions,
  reports: CardExportReports,
  deps: ExportDeps = pageExportDeps,
): Promise<'written' | 'cancelled' | 'missing' | 'failed'> {
  try {
    const answer = await exportSavedDrawing(adapter, drawingId, options, deps);
    if (answer === 'missing') reports.missing();
    return answer;
  } catch (error) {
    console.error('[drawing-card] failed to export the drawing to a file', error);
    reports.failed(error);
    return 'failed';
  }
}

// Save and hand-off: the capture draft becomes a drawing (the host crops the frame region into its
// backdrop, one transaction writes the row and the visible annotations), then the frame goes, the
// flattened picture is made for the clipboard (save only) and the screenshots folder, the
// thumbnail is rendered, the main window is told and shown, and the overlay closes.

import {
  backdropPathOf,
  commitDrawingDraft,
  compositeDrawingPng,
  currentColorScheme,
  deleteFileLogged,
  exportToScreenshotsFolder,
  renderDrawingThumbnail,
  resolveDrawingsDir,
  runCommit,
  visibleAnnotations,
  type CommitGuard,
  type CommitOutcome,
  type Drawing,
  type DrawingDraft,
  type InkToken,
} from '../../domain/drawings';
import { notifications } from '@mantine/notifications';
import type { CaptureSavedPayload } from '../../feature/capture-start';
import { reportFailure } from '../../platform/notifications';
import { FRAME_CLEANUP_CONTEXT, type CaptureOverlayServices } from './captureServices';

interface DrawingHandoffPayload {
  readonly drawingId: string;
}

export interface SaveRequest {
  readonly draft: DrawingDraft;
  readonly framePath: string;
  readonly defaultInk: InkToken;
  /** Hand the drawing to the main window's editor instead of copying it. */
  readonly handoff: boolean;
}

async function flattened(services: CaptureOverlayServices, row: Drawing, draft: DrawingDraft, ink: InkToken) {
  const annotations = visibleAnnotations(draft.annotations, row.width, row.height);
  try {
    const drawingsDir = await resolveDrawingsDir(services.adapter);
    return await compositeDrawingPng(
      row,
      annotations,
      services.adapter,
      { mode: currentColorScheme(), defaultInkToken: ink },
      services.canvas,
      drawingsDir,
    );
  } catch (err) {
    console.error('[capture] saved, but failed to composite the flattened PNG', err);
    return null;
  }
}

async function toClipboard(services: CaptureOverlayServices, png: Uint8Array | null): Promise<boolean> {
  if (png === null) return false;
  try {
    await services.adapter.writeImageToClipboard(png);
    return true;
  } catch (err) {
    console.error('[capture] saved, but failed to copy the flattened PNG to the clipboard', err);
    return false;
  }
}

async function afterCommit(services: CaptureOverlayServices, row: Drawing, request: SaveRequest): Promise<void> {
  const { adapter } = services;
  await deleteFileLogged(adapter, request.framePath, FRAME_CLEANUP_CONTEXT);
  const picture = await flattened(services, row, request.draft, request.defaultInk);
  // A degraded picture shows the fill where the screenshot should be: it is no copy of the capture.
  const png = picture === null || picture.degraded ? null : picture.bytes;
  const clipboardCopied = request.handoff ? false : await toClipboard(services, png);
  let exportFailed = true;
  if (picture !== null && !picture.degraded) {
    exportFailed = (await exportToScreenshotsFolder(adapter, row, picture.bytes)).kind === 'failed';
  }
  await renderDrawingThumbnail(adapter, row.id, { inkToken: request.defaultInk });
  try {
    if (request.handoff) {
      const payload: DrawingHandoffPayload = { drawingId: row.id };
      await adapter.emitEvent('drawing-handoff', payload);
    } else {
      const payload: CaptureSavedPayload = { path: await backdropPathOf(adapter, row), drawingId: row.id, clipboardCopied, exportFailed };
      await adapter.emitEvent('capture-saved', payload);
    }
  } catch (err) {
    console.error('[capture] failed to emit the post-commit event', err);
  }
  try {
    await services.showMainWindow();
  } catch (err) {
    console.error('[capture] failed to show the main window', err);
  }
  await services.closeOwnWindow();
}

/** Commits once per guard; later calls while or after a commit runs are skipped. */
export function saveCapture(services: CaptureOverlayServices, guard: CommitGuard, request: SaveRequest): Promise<CommitOutcome> {
  return runCommit(guard, {
    commit: () =>
      commitDrawingDraft(services.adapter, services.deviceId, services.saveCaptureRegion, {
        draft: request.draft,
        srcTempPath: request.framePath,
      }),
    afterCommit: (row) => afterCommit(services, row, request),
  });
}

/** Tells the user what became of a save that did not simply succeed. */
export function reportSaveOutcome(services: CaptureOverlayServices, outcome: CommitOutcome): void {
  const t = services.translate;
  if (outcome.kind === 'commit-failed') {
    reportFailure(t, '[capture] failed to save the drawing', 'capture.failedTitle', outcome.error);
  } else if (outcome.kind === 'post-commit-failed') {
    console.error('[capture] saved, but the overlay window would not close', outcome.error);
    notifications.show({ color: 'yellow', title: t('capture.savedWindowStuckTitle'), message: t('capture.savedWindowStuckMessage') });
  }
}

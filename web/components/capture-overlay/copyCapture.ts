// Copy: the selected region with its annotations, flattened to PNG, goes to the clipboard and the
// overlay leaves. No drawing is created.

import {
  cropToCanvas,
  currentColorScheme,
  flattenCaptureDraftPng,
  type DecodedImage,
  type DrawingDraft,
  type InkToken,
} from '../../domain/drawings';
import { reportFailure } from '../../platform/notifications';
import type { CaptureOverlayServices } from './captureServices';
import { leaveCapture } from './leaveCapture';

export interface CopyRequest {
  readonly draft: DrawingDraft;
  /** The decoded frame, or null when it is gone. */
  readonly frame: DecodedImage | null;
  readonly framePath: string;
  readonly defaultInk: InkToken;
}

/** Answers whether the picture reached the clipboard; a failure is reported and the overlay stays. */
export async function copyCapture(
  services: CaptureOverlayServices,
  { draft, frame, framePath, defaultInk }: CopyRequest,
): Promise<boolean> {
  try {
    let useBackdrop = draft.hasBackdrop;
    if (draft.hasBackdrop && frame === null) {
      console.warn('[capture] copyDraftToClipboard: frame image missing, falling back to a fill');
      useBackdrop = false;
    }
    const crop = useBackdrop && frame !== null ? cropToCanvas(services.canvas, frame, draft.region).asImage() : null;
    const png = await flattenCaptureDraftPng(
      {
        width: Math.round(draft.region.width),
        height: Math.round(draft.region.height),
        hasBackdrop: useBackdrop,
        decodedBackdropCrop: crop,
        background: draft.background,
        annotations: draft.annotations,
      },
      { mode: currentColorScheme(), defaultInkToken: defaultInk },
      services.canvas,
    );
    await services.adapter.writeImageToClipboard(png);
  } catch (err) {
    reportFailure(services.translate, '[capture] failed to copy the drawing to the clipboard', 'capture.copyFailedTitle', err);
    return false;
  }
  await leaveCapture(services, framePath).catch((err: unknown) => console.error('[capture] copied, but failed to leave the overlay', err));
  return true;
}

// The page's wrapper of the host's crop of a frame region into a drawing's backdrop file. The host
// and the page each derive the backdrop's path; when the host's answer does not end in the
// page's file name, the two disagree on the drawings folder, which is logged.

import { isBackdropPathFor, type SaveCaptureRegionArgs } from '../../domain/drawings';
import { saveCaptureRegion as sendSaveCaptureRegion } from '../../platform/commands';
import type { CaptureResult } from '../../platform/adapter';

export async function saveCaptureRegion(args: SaveCaptureRegionArgs): Promise<CaptureResult> {
  const { srcPath, x, y, width, height, drawingId } = args;
  const result = await sendSaveCaptureRegion(srcPath, { x, y, width, height }, drawingId);
  if (typeof result?.path === 'string' && result.path !== '' && !isBackdropPathFor(result.path, drawingId)) {
    console.error(
      `[capture] D332: the host wrote the backdrop of ${drawingId} to ${result.path}, not to the page's "{drawings}/${drawingId}.png" — the host and the page disagree on the drawings folder`,
    );
  }
  return result;
}

// The main window's start-up scans of drawing files, put into the boot's seams: backdrops and the
// quarantine (with their notices), thumbnails, capture frames, and the drafts scan the boot awaits
// before any drawing can open.

import { cleanupOrphanDraftsAtStartup, scanCaptureFramesAtStartup, scanDrawingBackdropsAtStartup } from '../../domain/drawings/scans';
import { cleanupThumbnailsAtStartup } from '../../domain/drawings/thumbnails';
import type { PlatformAdapter } from '../../platform/adapter';
import { showOrphanScanHalted, showQuarantineConflicts } from './drawingScanNotices';
import type { BootSeams } from './seams';

export const drawingFileSeams: Pick<
  BootSeams,
  'cleanupOrphanBackdrops' | 'cleanupStaleThumbnails' | 'cleanupStaleCaptureFrames' | 'cleanupOrphanDrawingDraftFiles'
> = {
  cleanupOrphanBackdrops: async (adapter: PlatformAdapter) => {
    const result = await scanDrawingBackdropsAtStartup(adapter);
    showOrphanScanHalted(result);
    showQuarantineConflicts(result);
  },
  cleanupStaleThumbnails: (adapter) => cleanupThumbnailsAtStartup(adapter),
  cleanupStaleCaptureFrames: (adapter) => scanCaptureFramesAtStartup(adapter),
  cleanupOrphanDrawingDraftFiles: (adapter) => cleanupOrphanDraftsAtStartup(adapter),
};

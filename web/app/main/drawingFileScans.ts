// The main window's start-up scans of drawing files: backdrops and the quarantine (with their
// notices), thumbnails, capture frames, and the drafts scan the boot awaits before any drawing can
// open.

import { cleanupOrphanDraftsAtStartup, scanCaptureFramesAtStartup, scanDrawingBackdropsAtStartup } from '../../domain/drawings/scans';
import { cleanupThumbnailsAtStartup } from '../../domain/drawings/thumbnails';
import type { PlatformAdapter } from '../../platform/adapter';
import { showOrphanScanHalted, showQuarantineConflicts } from './drawingScanNotices';

export interface DrawingFileScans {
  orphanBackdrops(adapter: PlatformAdapter): Promise<void>;
  staleThumbnails(adapter: PlatformAdapter): Promise<void>;
  staleCaptureFrames(adapter: PlatformAdapter): Promise<void>;
  orphanDraftFiles(adapter: PlatformAdapter): Promise<void>;
}

export const drawingFileScans: DrawingFileScans = {
  orphanBackdrops: async (adapter) => {
    const result = await scanDrawingBackdropsAtStartup(adapter);
    showOrphanScanHalted(result);
    showQuarantineConflicts(result);
  },
  staleThumbnails: (adapter) => cleanupThumbnailsAtStartup(adapter),
  staleCaptureFrames: (adapter) => scanCaptureFramesAtStartup(adapter),
  orphanDraftFiles: (adapter) => cleanupOrphanDraftsAtStartup(adapter),
};

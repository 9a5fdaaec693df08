// The size label of a region being selected: its rounded size, red with a note while the region
// is under the minimum, anchored below the region's bottom-right corner.

import { MIN_CAPTURE_REGION } from './constants';
import type { CaptureRegion, FramePoint, FrameSize } from './region';

export interface SizeLabel {
  /** "{w} × {h}" on whole pixels. */
  readonly size: string;
  /** The region is under the minimum in either dimension: shown in red with the minimum. */
  readonly tooSmall: boolean;
  /** The bottom-right corner of the region, held on the frame. */
  readonly anchor: FramePoint;
}

/** The label of a region with an area, or null while there is nothing to measure. */
export function regionSizeLabel(region: CaptureRegion | null, frame: FrameSize, minimum: number = MIN_CAPTURE_REGION): SizeLabel | null {
  if (region === null || region.w <= 0 || region.h <= 0) return null;
  return {
    size: `${Math.round(region.w)} × ${Math.round(region.h)}`,
    tooSmall: region.w < minimum || region.h < minimum,
    anchor: {
      x: Math.max(0, Math.min(region.x + region.w, frame.width - 1)),
      y: Math.max(0, Math.min(region.y + region.h, frame.height - 1)),
    },
  };
}

// The window's inner size: the frame is stretched over it.

import type { FrameSize } from '../../domain/capture-overlay';

export function viewportSize(): FrameSize {
  return { width: window.innerWidth, height: window.innerHeight };
}

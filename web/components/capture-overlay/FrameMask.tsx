import { useEffect, useRef } from 'react';
import { MASK_ALPHA, REGION_COLOUR, type CaptureRegion, type FrameSize, type OverlayPhase } from '../../domain/capture-overlay';

export interface FrameMaskProps {
  readonly frame: FrameSize;
  readonly region: CaptureRegion | null;
  readonly phase: OverlayPhase;
}

/**
 * Darkens the frame outside the region (a bitmap of the frame's size stretched over the window);
 * while selecting it also outlines the region. Without a region the frame shows undimmed.
 */
export function FrameMask({ frame, region, phase }: FrameMaskProps) {
  const canvasRef = useRef<HTMLCanvasElement | null>(null);

  useEffect(() => {
    const ctx = canvasRef.current?.getContext('2d');
    if (ctx === null || ctx === undefined) return;
    ctx.clearRect(0, 0, frame.width, frame.height);
    if (region === null || region.w <= 0 || region.h <= 0) return;
    ctx.fillStyle = `rgba(0,0,0,${MASK_ALPHA[phase]})`;
    ctx.fillRect(0, 0, frame.width, frame.height);
    ctx.clearRect(region.x, region.y, region.w, region.h);
    if (phase === 'select') {
      ctx.strokeStyle = REGION_COLOUR;
      ctx.lineWidth = 2;
      ctx.strokeRect(region.x, region.y, region.w, region.h);
    }
  }, [frame.width, frame.height, region, phase]);

  return <canvas ref={canvasRef} className="kelpa-capture-layer" width={frame.width} height={frame.height} data-capture-mask="" />;
}

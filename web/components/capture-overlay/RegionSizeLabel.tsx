import { useLayoutEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { MIN_CAPTURE_REGION, regionSizeLabel, type CaptureRegion, type FrameSize } from '../../domain/capture-overlay';

export interface RegionSizeLabelProps {
  readonly frame: FrameSize;
  readonly region: CaptureRegion | null;
}

const GAP = 4;

/**
 * The size of the region being selected, right-aligned below its bottom-right corner; red while it
 * is too small. Near the window's bottom or left edge it moves up or right so that it stays on
 * screen.
 */
export function RegionSizeLabel({ frame, region }: RegionSizeLabelProps) {
  const { t } = useTranslation();
  const ref = useRef<HTMLDivElement | null>(null);
  const label = regionSizeLabel(region, frame);

  useLayoutEffect(() => {
    const element = ref.current;
    if (element === null || label === null) return;
    const left = (label.anchor.x / frame.width) * window.innerWidth;
    const top = (label.anchor.y / frame.height) * window.innerHeight;
    const dx = Math.max(-element.offsetWidth, -left);
    const dy = top + GAP + element.offsetHeight > window.innerHeight ? -element.offsetHeight - GAP : GAP;
    element.style.transform = `translate(${dx}px, ${dy}px)`;
  });

  if (label === null) return null;
  const text = label.tooSmall ? `${label.size} · ${t('capture.regionMinSize', { min: MIN_CAPTURE_REGION })}` : label.size;
  return (
    <div
      ref={ref}
      className="kelpa-capture-size-label"
      data-capture-size-label=""
      data-too-small={label.tooSmall ? 'true' : 'false'}
      style={{ left: `${(label.anchor.x / frame.width) * 100}%`, top: `${(label.anchor.y / frame.height) * 100}%` }}
    >
      {text}
    </div>
  );
}

import { useTranslation } from 'react-i18next';
import { MIN_CAPTURE_REGION, regionSizeLabel, type CaptureRegion, type FrameSize } from '../../domain/capture-overlay';

export interface RegionSizeLabelProps {
  readonly frame: FrameSize;
  readonly region: CaptureRegion | null;
}

/** The size of the region being selected, below its bottom-right corner; red while it is too small. */
export function RegionSizeLabel({ frame, region }: RegionSizeLabelProps) {
  const { t } = useTranslation();
  const label = regionSizeLabel(region, frame);
  if (label === null) return null;
  const text = label.tooSmall ? `${label.size} · ${t('capture.regionMinSize', { min: MIN_CAPTURE_REGION })}` : label.size;
  return (
    <div
      className="kelpa-capture-size-label"
      data-capture-size-label=""
      data-too-small={label.tooSmall ? 'true' : 'false'}
      style={{ left: `${(label.anchor.x / frame.width) * 100}%`, top: `${(label.anchor.y / frame.height) * 100}%` }}
    >
      {text}
    </div>
  );
}

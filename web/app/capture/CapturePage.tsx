import { useMemo } from 'react';
import { CaptureOverlay } from '../../components/capture-overlay';
import { createCaptureServices } from './createCaptureServices';

export interface CapturePageProps {
  readonly src: string | null;
}

/** The capture window's content: the overlay on the frame, or only black without one. */
export function CapturePage({ src }: CapturePageProps) {
  const services = useMemo(() => (src === null ? null : createCaptureServices()), [src]);
  return (
    <div className="kelpa-capture-page" data-capture-page={src === null ? 'blank' : 'overlay'}>
      {src !== null && services !== null && <CaptureOverlay src={src} services={services} />}
    </div>
  );
}

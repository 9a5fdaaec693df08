// A drawing in a window of its own: the drawings side boots its runtime and gives the content.

import type { DrawingHandoff } from '../../feature/windows';
import { bootSeams } from '../main/seams';
import { SatelliteBootstrap } from './SatelliteBootstrap';
import { SatelliteRoot } from './SatelliteRoot';

export function DrawingWindowApp({ drawingId, drawingHandoff }: { drawingId: string; drawingHandoff: DrawingHandoff | null }) {
  return (
    <SatelliteBootstrap bootstrap={(adapter, deviceId) => bootSeams().drawingWindowBootstrap(adapter, deviceId, drawingId, drawingHandoff)}>
      {(boot) => <SatelliteRoot>{boot.content}</SatelliteRoot>}
    </SatelliteBootstrap>
  );
}

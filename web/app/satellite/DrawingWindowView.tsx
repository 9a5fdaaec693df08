// The content of a drawing window: its one drawing's panel in the window's frame, or an empty frame
// while the window's workspace has no panel.

import { DrawingPanel } from '../../components/drawing-panel';
import { useNotesStore } from '../../stores/notes-store';
import { SatelliteRoot } from './SatelliteRoot';

export function DrawingWindowView({ drawingId }: { drawingId: string }) {
  const groupId = useNotesStore((state) => state.workspace.activeGroupId);
  return (
    <SatelliteRoot>{groupId !== null && <DrawingPanel drawingId={drawingId} groupId={groupId} visible isWide isWindow />}</SatelliteRoot>
  );
}

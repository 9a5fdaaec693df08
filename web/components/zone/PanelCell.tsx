import { memo, useCallback, type CSSProperties } from 'react';
import { DrawingPanel } from '../drawing-panel';
import { EditorPanel } from '../editor';
import type { PanelFindHandle } from './panelFindHandles';
import type { PanelDescriptor } from './panelDescriptors';

export interface PanelCellProps {
  readonly descriptor: PanelDescriptor;
  readonly placement: CSSProperties | null;
  readonly evicted: boolean;
  readonly isWide: boolean;
  readonly onBackToList: () => void;
  /** Receives the panel's find handle when its editor mounts, and null when it goes. */
  readonly registerFind?: (identity: string, handle: PanelFindHandle | null) => void;
}

/**
 * One tab's cell in the zone grid: the editor panel of a note, or the drawing panel's place for a
 * drawing. Cells of hidden tabs stay mounted but are not displayed; an evicted cell holds only a
 * light placeholder until it is shown again.
 */
export const PanelCell = memo(function PanelCell({ descriptor, placement, evicted, isWide, onBackToList, registerFind }: PanelCellProps) {
  const identity = descriptor.identity;
  const editorRef = useCallback((handle: PanelFindHandle | null) => registerFind?.(identity, handle), [registerFind, identity]);
  if (placement === null) {
    console.warn('zoneGrid: panel cell for a group missing from the layout, hiding the cell');
  }
  const style: CSSProperties = placement === null || !descriptor.visible ? { display: 'none' } : placement;
  return (
    <div
      className="panelCell"
      style={style}
      data-group-id={descriptor.groupId}
      data-panel-cell={descriptor.identity}
      data-panel-visible={descriptor.visible || undefined}
    >
      {evicted ? (
        <div className="island evictedPanel" aria-hidden={!descriptor.visible}>
          <span className="evictedPanelMark">—</span>
        </div>
      ) : descriptor.kind === 'drawing' ? (
        <DrawingPanel drawingId={descriptor.entityId} groupId={descriptor.groupId} visible={descriptor.visible} isWide={isWide} />
      ) : (
        <EditorPanel
          ref={editorRef}
          noteId={descriptor.entityId}
          visible={descriptor.visible}
          tabNoteId={descriptor.tabNoteId}
          groupId={descriptor.groupId}
          compact={descriptor.compact}
          dualActive={descriptor.dualActive}
          dualOrientation={descriptor.dualOrientation}
          isWide={isWide}
          onBackToList={onBackToList}
        />
      )}
    </div>
  );
});

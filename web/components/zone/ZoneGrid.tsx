import { forwardRef, useCallback, useMemo } from 'react';
import { tabKey, type Workspace, type ZoneLayout } from '../../domain/workspace';
import { fractionsFor } from '../kit/zoneHandleMath';
import { TabStripCells } from '../tabs/TabStripCells';
import { EmptyPanel } from './EmptyPanel';
import type { PanelDescriptor } from './panelDescriptors';
import type { PanelFindHandle } from './panelFindHandles';
import { PanelCell } from './PanelCell';
import { handleCell, panelCell, zoneGridTemplate } from '../kit/zoneGridTemplate';
import { ZoneHandle } from './ZoneHandle';

export interface ZoneGridProps {
  readonly workspace: Workspace;
  readonly layout: ZoneLayout;
  readonly descriptors: readonly PanelDescriptor[];
  readonly evicted: ReadonlySet<string>;
  readonly tabsEnabled: boolean;
  readonly trailingSpacer: number;
  readonly onResizeGroups: (fractions: readonly number[]) => void;
  readonly onDraggingChange: (dragging: boolean) => void;
  readonly onShowList: () => void;
  /** Collects the find handles of the mounted editors. */
  readonly registerFind?: (identity: string, handle: PanelFindHandle | null) => void;
}

/** The panels of the zone in one CSS grid, with the handles between neighbours. */
export const ZoneGrid = forwardRef<HTMLDivElement, ZoneGridProps>(function ZoneGrid(
  { workspace, layout, descriptors, evicted, tabsEnabled, trailingSpacer, onResizeGroups, onDraggingChange, onShowList, registerFind },
  ref,
) {
  const template = zoneGridTemplate(layout, tabsEnabled, trailingSpacer);
  const indexOfGroup = useMemo(() => new Map(layout.panels.map((panel, i) => [panel.groupId, i] as const)), [layout.panels]);
  const fractions = fractionsFor(workspace.sizes, workspace.groups.length);
  const tracks = layout.panels.map((panel) => panel.track);
  const isWide = layout.orientation === 'row';
  const placementOf = useCallback(
    (groupId: string) => {
      const index = indexOfGroup.get(groupId);
      return index === undefined ? null : panelCell(index, layout.orientation);
    },
    [indexOfGroup, layout.orientation],
  );

  return (
    <div
      ref={ref}
      className="zoneGrid"
      data-orientation={layout.orientation}
      data-zone-in-scroll={layout.zoneInScroll || undefined}
      data-tabs={tabsEnabled || undefined}
      style={template}
    >
      {tabsEnabled && <TabStripCells layout={layout} />}
      {workspace.groups.map((group) =>
        group.tabs.length === 0 ? (
          <div
            key={`empty:${group.id}`}
            className="panelCell"
            data-group-id={group.id}
            data-panel-cell=""
            data-panel-visible=""
            style={placementOf(group.id) ?? { display: 'none' }}
          >
            <EmptyPanel groupId={group.id} onShowList={onShowList} />
          </div>
        ) : null,
      )}
      {descriptors.map((descriptor) => (
        <PanelCell
          key={descriptor.identity}
          descriptor={descriptor}
          placement={placementOf(descriptor.groupId)}
          evicted={evicted.has(descriptor.identity)}
          isWide={isWide}
          onBackToList={onShowList}
          registerFind={registerFind}
        />
      ))}
      {layout.panels.slice(0, -1).map((panel, i) => (
        <ZoneHandle
          key={`handle:${panel.groupId}`}
          index={i}
          orientation={layout.orientation}
          fractions={fractions}
          tracks={tracks}
          inert={layout.zoneInScroll}
          onResize={onResizeGroups}
          onDraggingChange={onDraggingChange}
          style={handleCell(i, layout.orientation)}
        />
      ))}
    </div>
  );
});

/** The identity of the active group's visible panel, or null. */
export function activeVisibleIdentity(workspace: Workspace): string | null {
  const group = workspace.groups.find((g) => g.id === workspace.activeGroupId);
  return group?.activeTabId ? tabKey(group.activeTabId) : null;
}

import type { ZoneLayout } from '../../domain/workspace';
import { stripCell } from '../kit/zoneGridTemplate';
import { TabBar } from './TabBar';
import { STRIP_GROUP_ATTRIBUTE } from './tabStripCollision';

export interface TabStripCellsProps {
  readonly layout: ZoneLayout;
}

/** One strip cell above (or, in a column layout, before) each panel of the zone grid. */
export function TabStripCells({ layout }: TabStripCellsProps) {
  const isWide = layout.orientation === 'row';
  return (
    <>
      {layout.panels.map((panel, i) => (
        <div
          key={`strip:${panel.groupId}`}
          className="tabStripCell"
          {...{ [STRIP_GROUP_ATTRIBUTE]: panel.groupId }}
          style={stripCell(i, layout.orientation)}
        >
          <TabBar groupId={panel.groupId} isWide={isWide} />
        </div>
      ))}
    </>
  );
}

// The tab strips of the zone's panels, their pills, the tab menu and dragging tabs.
export { TabBar } from './TabBar';
export type { TabBarProps } from './TabBar';
export { TabContextMenu } from './TabContextMenu';
export type { TabContextMenuProps } from './TabContextMenu';
export { TabDragContext } from './TabDragContext';
export { TabStripCells } from './TabStripCells';

// The tab strips of the zone's panels, their pills, the tab menu and dragging tabs.
export { TabDragContext } from './TabDragContext';

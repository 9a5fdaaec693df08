// Context menus opened at the pointer by a right click or a touch long press.
export { longPressController } from './longPressController';
export { useLongPress } from './useLongPress';
export { suppressGhostClicks } from './suppressGhostClicks';
export { RowContextMenu } from './RowContextMenu';
export { RowMenu } from './RowMenu';
export type { RowMenuEntry } from './RowMenu';
export { useCloseOnScroll } from './useCloseOnScroll';
export { ROW_LONG_PRESS_IGNORE, touchMenuProps, useRowContextMenu } from './useRowContextMenu';
export type { RowContextMenuApi, RowTouchMenu } from './useRowContextMenu';

// Context menus opened at the pointer by a right click or a touch long press.
export { longPressController, LONG_PRESS_DEFAULTS } from './longPressController';
export type { LongPressController, LongPressHandlers, LongPressOptions, LongPressPointerEvent } from './longPressController';
export { useLongPress } from './useLongPress';
export { suppressGhostClicks } from './suppressGhostClicks';
export { RowContextMenu } from './RowContextMenu';
export type { RowContextMenuProps } from './RowContextMenu';
export { RowMenu } from './RowMenu';
export type { RowMenuEntry, RowMenuProps } from './RowMenu';
export { useCloseOnScroll } from './useCloseOnScroll';
export { ROW_LONG_PRESS_IGNORE, touchMenuProps, useRowContextMenu } from './useRowContextMenu';
export type { RowContextMenuApi, RowMenuOpener, RowTouchMenu } from './useRowContextMenu';

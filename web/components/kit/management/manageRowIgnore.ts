import { ROW_LONG_PRESS_IGNORE } from '../../menus';

/** Presses on these never open a management row's menu by long press. */
export const MANAGE_ROW_IGNORE = `${ROW_LONG_PRESS_IGNORE}, [data-drag-handle]`;

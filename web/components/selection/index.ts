// Selecting notes, their action menus and the confirmations of deleting and of opening many at once.
export { useMultiselect } from './useMultiselect';
export { useNoteSelection } from './useNoteSelection';
export { EntityTagsColorPopover } from './EntityTagsColorPopover';
export type { TagsColorAnchor, TagsColorTarget } from './EntityTagsColorPopover';
export { heldConfirm } from './heldConfirm';
export { useOpenInWindows } from './useOpenInWindows';
export { TaskContextMenu } from './TaskContextMenu';
export { useTaskActionHandlers } from './useTaskActionHandlers';
export { taskItemState } from './taskItemState';
export { confirmDeleteTaskForever } from './confirmDeleteTasksForever';

// Formatting of the note editor: the commands by name, their key bindings, the editing aids.
export { formatKeymap, redoKey } from './formatKeymap';
export { latinShortcutShim } from './latinShortcutShim';
export { homeKey } from './homeKey';
export { listTab } from './listTab';
export { tripleClickLine } from './tripleClick';
export { undoTypeBoundary } from './undoBoundary';
export { EditorOverlays, type EditorOverlaysHandle } from './EditorOverlays';
export type { ContextMenuLinkItem, ContextMenuLinks } from './contextMenuLinks';

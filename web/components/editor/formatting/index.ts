// Formatting of the note editor: the commands by name, their key bindings, the editing aids.
export { applyEditorCommand } from './applyEditorCommand';
export { formatKeymap, redoKey } from './formatKeymap';
export { latinShortcutShim, latinShortcutEvent } from './latinShortcutShim';
export { homeKey } from './homeKey';
export { listTab } from './listTab';
export { tripleClickLine } from './tripleClick';
export { undoTypeBoundary } from './undoBoundary';
export { analyseLine, type LinePrefix } from './linePrefix';
export { EditorOverlays, type EditorOverlaysHandle } from './EditorOverlays';
export { EditorFormattingBar } from './EditorFormattingBar';
export { EditorContextMenu } from './EditorContextMenu';
export type { ContextMenuLinkItem, ContextMenuLinks } from './contextMenuLinks';
export { formattingBarPosition } from './formattingBarPosition';

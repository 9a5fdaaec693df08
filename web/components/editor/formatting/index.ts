// Formatting of the note editor: the commands by name, their key bindings, the editing aids.
export { applyEditorCommand } from './applyEditorCommand';
export { formatKeymap, redoKey } from './formatKeymap';
export { latinShortcutShim, latinShortcutEvent } from './latinShortcutShim';
export { homeKey } from './homeKey';
export { listTab } from './listTab';
export { tripleClickLine } from './tripleClick';
export { undoTypeBoundary } from './undoBoundary';
export { analyseLine, type LinePrefix } from './linePrefix';

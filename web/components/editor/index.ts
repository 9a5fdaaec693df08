// The note editor panel and its CodeMirror pieces.
export { EditorPanel } from './EditorPanel';
export type { EditorPanelProps } from './EditorPanel';
export type { NoteEditorHandle } from './NoteEditorHost';
export { NoteEditorHost } from './NoteEditorHost';
export { buildEditorExtensions, createEditorCompartments } from './buildEditorExtensions';
export type { EditorExtensionSlots } from './buildEditorExtensions';
export { titleLineEnter, titleLineFacet } from './titleLine';
export { placeholderTexts, titlePlaceholderExtension } from './titlePlaceholder';
export { editorFindPhrases } from './editorFindPhrases';
export { NoteSideServicesContext, repositoryNoteSideServices } from './meta/noteSideServices';
export type { NoteSideServices } from './meta/noteSideServices';
export { tagsStoreSideServices } from './panes/tagsStoreSideServices';

// The note editor panel and its CodeMirror pieces.
export { EditorPanel } from './LazyEditorPanel';
export { NoteSideServicesContext, repositoryNoteSideServices } from './meta/noteSideServices';
export { tagsStoreSideServices } from './panes/tagsStoreSideServices';

// The workspace screens.
export { AppShell, TitleBar, useWindowSize } from './shell';
export type { NarrowShelfActions, TitleBarProps } from './shell';
export { EditorPanel } from './editor';
export type { EditorPanelProps, NoteEditorHandle } from './editor';
export { NotesPlace } from './notes';
export { PlaceFrame, TopBar } from './place';
export * from './menus';

// The note editor panel, loaded with its editor (CodeMirror, the markdown parser and their pieces)
// the first time a note shows, or once the main window has started: the main window's first cards
// do not wait for that code to be read. Until it is in, the panel's place is an empty panel.

import { forwardRef, lazy, Suspense } from 'react';
import type { EditorPanelProps } from './EditorPanel';
import type { NoteEditorHandle } from './NoteEditorHost';

const loadEditorPanel = () => import('./EditorPanel');

const LoadedEditorPanel = lazy(() => loadEditorPanel().then((module) => ({ default: module.EditorPanel })));

/** Starts reading the editor's code ahead of the first note (failures wait for the panel that needs it). */
export function preloadEditorPanel(): void {
  loadEditorPanel().catch(() => undefined);
}

export const EditorPanel = forwardRef<NoteEditorHandle, EditorPanelProps>(function EditorPanel(props, ref) {
  return (
    <Suspense fallback={<section className="island editorPanel" aria-busy="true" data-editor-loading="" />}>
      <LoadedEditorPanel ref={ref} {...props} />
    </Suspense>
  );
});

// The note editor panel, loaded with its editor (CodeMirror, the markdown parser and their pieces)
// the first time a note shows: the main window's first cards do not wait for that code to be read,
// and it is not read ahead either (its reading holds the page for a frame of 0.1 to 0.5 s, better
// spent when a note is asked for than while the user looks at the list). Until it is in, the
// panel's place is an empty panel.

import { forwardRef, lazy, Suspense } from 'react';
import type { EditorPanelProps } from './EditorPanel';
import type { NoteEditorHandle } from './NoteEditorHost';

const LoadedEditorPanel = lazy(() => import('./EditorPanel').then((module) => ({ default: module.EditorPanel })));

export const EditorPanel = forwardRef<NoteEditorHandle, EditorPanelProps>(function EditorPanel(props, ref) {
  return (
    <Suspense fallback={<section className="island editorPanel" aria-busy="true" data-editor-loading="" />}>
      <LoadedEditorPanel ref={ref} {...props} />
    </Suspense>
  );
});

import { useLayoutEffect, useState } from 'react';
import type { EditorSegment } from './editorSegments';

/**
 * The panel's shown view: the editor on every note change, and back to the editor when tasks are
 * switched off while the tasks view is shown.
 */
export function useEditorSegment(noteId: string | null, tasksEnabled: boolean) {
  const [segment, setSegment] = useState<EditorSegment>('editor');
  useLayoutEffect(() => setSegment('editor'), [noteId]);
  const shown: EditorSegment = segment === 'tasks' && !tasksEnabled ? 'editor' : segment;
  return [shown, setSegment] as const;
}

import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { createNewDrawing, justCreatedDrawings, reportDrawingFailureFor } from '../../feature/drawing-actions';
import { useDrawingsStoreApi } from '../../stores/drawings-store';
import { useNotesStoreApi } from '../../stores/notes-store';

/** Creates a blank drawing and opens it in the preview tab, its panel in edit mode. */
export function useNewDrawing(): () => Promise<string | null> {
  const { t } = useTranslation();
  const drawings = useDrawingsStoreApi();
  const notes = useNotesStoreApi();
  return useCallback(
    () =>
      createNewDrawing({
        createBlankDrawing: (request) => drawings.createBlankDrawing(request),
        refresh: () => drawings.refresh(),
        openDrawingTab: (id) => notes.openDrawingTab(id),
        isOpenInPanel: (id) => notes.getState().openDrawingIdsSet.has(id),
        justCreated: justCreatedDrawings,
        reportFailure: (verb, error) => reportDrawingFailureFor(t, verb, error),
      }),
    [t, drawings, notes],
  );
}

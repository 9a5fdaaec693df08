// The panel's save: one attempt after another through its save runner, then the post-save tail
// (the draft file, the thumbnail, the automatic export and its warning, a fresh read of the row).

import { notifications } from '@mantine/notifications';
import { useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import {
  backdropPathOf,
  clippedNewAnnotations,
  dropClippedNewAnnotations,
  exportWarning,
  probeBackdropFile,
  refreshScreenshotExport,
  renderDrawingThumbnail,
  saveDrawingDraft,
  addDraftAnnotation,
  removeDraftAnnotation,
  type InkToken,
} from '../../domain/drawings';
import { inputOf } from '../../domain/annotation-canvas';
import { DrawingSaveRunner, runSaveAttempt, type DrawingDraftSession, type DrawingSaveAnswer } from '../../domain/drawing-panel';
import type { PlatformAdapter } from '../../platform/adapter';
import { reportFailure } from '../../platform/notifications';
import type { DrawingsStore } from '../../stores/drawings-store';
import type { UndoStackHandle } from '../annotation';
import type { EditorDraftHandle } from './useEditorDraft';

export interface PanelSaveInput {
  readonly drawingId: string;
  readonly adapter: PlatformAdapter;
  readonly deviceId: string;
  readonly store: DrawingsStore;
  readonly editor: EditorDraftHandle;
  readonly session: DrawingDraftSession;
  readonly undoStack: UndoStackHandle;
  readonly backdropFilePresent: () => boolean;
  readonly setBackdropFilePresent: (present: boolean) => void;
  readonly inkToken: () => InkToken;
  readonly deselect: (ids: ReadonlySet<string>) => void;
}

const WARNINGS = {
  failed: ['drawings.exportFailedTitle', 'drawings.exportFailedMessage'],
  degraded: ['drawings.exportSkippedBackdropTitle', 'drawings.exportSkippedBackdropMessage'],
  'no-backdrop': ['drawings.exportSkippedNoBackdropTitle', 'drawings.exportSkippedNoBackdropMessage'],
} as const;

export function usePanelSave(input: PanelSaveInput): () => Promise<DrawingSaveAnswer> {
  const { t } = useTranslation();
  const latest = useRef(input);
  latest.current = input;
  const { drawingId } = input;

  const runner = useMemo(() => {
    const attempt = () => {
      const deps = latest.current;
      const { editor } = deps;
      return runSaveAttempt({
        take: () => {
          const draft = editor.currentDraft();
          const baseline = editor.currentBaseline();
          if (draft === null || baseline === null) return null;
          return {
            draft,
            baselineRow: baseline.row,
            baselineAnnotations: baseline.annotations,
            backdropFilePresent: deps.backdropFilePresent(),
          };
        },
        probeBackdrop: async () =>
          probeBackdropFile(deps.adapter, await backdropPathOf(deps.adapter, { id: drawingId, hasBackdrop: true })),
        setBackdropFilePresent: deps.setBackdropFilePresent,
        saveDraft: (saveInput) => saveDrawingDraft(deps.adapter, deps.deviceId, saveInput),
        onSaved: (saved) => {
          const baseline = { row: saved.row, annotations: saved.annotations };
          editor.setBaseline(baseline);
          const current = editor.currentDraft();
          if (current === null) return;
          const { width, height } = saved.row;
          const clipped = clippedNewAnnotations(current, saved.annotations, width, height);
          if (clipped.length === 0) return;
          // The save skipped new annotations wholly outside the drawing: they leave the draft as one undoable step.
          editor.update((d) => dropClippedNewAnnotations(d, saved.annotations, width, height));
          deps.deselect(new Set(clipped.map((a) => a.id)));
          deps.undoStack.push({
            undo: () => editor.update((d) => clipped.reduce((acc, a) => addDraftAnnotation(acc, a.id, inputOf(a)), d)),
            redo: () => editor.update((d) => clipped.reduce((acc, a) => removeDraftAnnotation(acc, a.id), d)),
          });
        },
        reportFailure: (error) => reportFailure(t, '[drawing-panel] failed to save the drawing', 'drawingPanel.saveFailedTitle', error),
        backdropUnknownMessage: t('drawingPanel.exportDegradedTitle'),
        tail: async () => {
          const { adapter, session, store } = latest.current;
          const inkToken = latest.current.inkToken();
          await session.dropAnyFile();
          await renderDrawingThumbnail(adapter, drawingId, { inkToken });
          const baseline = editor.currentBaseline();
          if (baseline !== null) {
            const outcome = await refreshScreenshotExport(adapter, baseline.row, baseline.annotations, { inkToken });
            const warning = await exportWarning(adapter, baseline.row, outcome);
            if (warning !== null) {
              const [title, message] = WARNINGS[warning];
              notifications.show({ color: 'yellow', title: t(title), message: t(message) });
            }
          }
          await store.loadDrawing(drawingId);
        },
      });
    };
    return new DrawingSaveRunner(attempt);
  }, [drawingId, t]);

  return useMemo(() => () => runner.save(), [runner]);
}

// Shows the page's pending question about unsaved drawings; rendered once beside the shell of the
// main window and in each drawing window.

import { useMemo, useSyncExternalStore } from 'react';
import { useTranslation } from 'react-i18next';
import { closeDialogLines } from '../../domain/drawing-close';
import type { DrawingRuntime } from '../../stores/drawings-store';
import { DrawingCloseDialog } from './DrawingCloseDialog';

export function DrawingClosePromptHost({ runtime }: { runtime: DrawingRuntime }) {
  const { t } = useTranslation();
  const { prompt } = useSyncExternalStore(runtime.prompt.subscribe, runtime.prompt.getState, runtime.prompt.getState);
  const lines = useMemo(() => {
    if (prompt === null) return null;
    const { drawingsStore, saveRegistry, remote } = runtime;
    return closeDialogLines(
      prompt,
      {
        localTitle: (id) => drawingsStore.getState().drawingsById.get(id)?.title ?? null,
        isForeign: runtime.isForeign,
        foreignTitle: (id) => remote?.mirror.stateOf(id)?.title ?? null,
        unsaveableReason: (id) => saveRegistry.unsaveableReason(id),
        listUnsaveable: (ids) => saveRegistry.listUnsaveable(ids),
      },
      { untitled: t('drawingPanel.untitled'), inWindowMark: t('drawingClose.inWindowMark') },
    );
  }, [prompt, runtime, t]);
  return <DrawingCloseDialog prompt={prompt} lines={lines} onAnswer={runtime.prompt.answer} />;
}

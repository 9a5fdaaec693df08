// The drawings section switch of the settings: turning it on stores it at once; turning it off
// counts the live drawings, asks in a held confirmation, and runs the turn-off flow (the close gate
// asks about unsaved drawings first; then every live drawing goes to the trash and the section off).

import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { runDrawingsTurnOff } from '../../feature/drawings-runtime';
import { usePlatformAdapter } from '../../platform/adapter';
import { reportFailure } from '../../platform/notifications';
import { drawingsEnabledSetting, useSetting } from '../../platform/settings';
import { useDrawingsRuntime } from '../../stores/drawings-store';
import { useNotesStoreApi } from '../../stores/notes-store';
import { heldConfirm } from '../selection';

export interface DrawingsSectionToggle {
  readonly drawingsEnabled: boolean;
  readonly requestDrawingsEnabled: (on: boolean) => void;
}

export function useDrawingsSectionToggle(): DrawingsSectionToggle {
  const adapter = usePlatformAdapter();
  const notes = useNotesStoreApi();
  const runtime = useDrawingsRuntime();
  const { t } = useTranslation();
  const drawingsEnabled = useSetting(drawingsEnabledSetting);

  const turnOff = useCallback(async () => {
    const { remote, drawingsStore, dirtyStore, gate } = runtime;
    if (remote !== null) await remote.pruneToLiveWindows();
    return runDrawingsTurnOff({
      openDrawingTabIds: () => [...notes.getState().openDrawingIdsSet],
      windowedDrawingIds: () => [...notes.getState().windowedDrawingIdsSet],
      confirmClosingTabs: gate.confirmClosingTabs,
      forgetDirty: (id) => dirtyStore.forgetDrawing(id),
      closeDrawingTab: (id) => notes.closeDrawingTab(id),
      listLiveDrawingIds: () => drawingsStore.listLiveDrawingIds(),
      softDeleteDrawings: (ids) => drawingsStore.softDeleteDrawings(ids),
      setDrawingsEnabled: (on) => drawingsEnabledSetting.set(adapter, on),
      closeResolvedWindows: remote === null ? null : (ids) => remote.closeResolvedWindows(ids),
    });
  }, [adapter, notes, runtime]);

  const requestDrawingsEnabled = useCallback(
    (on: boolean) => {
      if (on) {
        drawingsEnabledSetting.set(adapter, true);
        return;
      }
      runtime.drawingsStore.listLiveDrawingIds().then(
        (ids) => {
          heldConfirm({
            title: t('drawingsDisableConfirm.title'),
            body: t('drawingsDisableConfirm.body', { count: ids.length }),
            confirmLabel: t('drawingsDisableConfirm.confirm'),
            cancelLabel: t('drawingsDisableConfirm.cancel'),
            failureText: t('places.confirmFailed'),
            onConfirm: turnOff,
          });
        },
        (err: unknown) =>
          reportFailure(t, '[drawings toggle] failed to count drawings before confirm', 'drawingsDisableConfirm.countFailedTitle', err),
      );
    },
    [adapter, runtime, t, turnOff],
  );
  return { drawingsEnabled, requestDrawingsEnabled };
}

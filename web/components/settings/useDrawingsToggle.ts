import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { getDeviceId } from '../../domain/device/deviceId';
import { listLiveDrawingIds, softDeleteDrawings } from '../../domain/drawings';
import { drawingRef } from '../../domain/workspace';
import { usePlatformAdapter } from '../../platform/adapter';
import { reportFailure } from '../../platform/notifications';
import { drawingsEnabledSetting, useSetting } from '../../platform/settings';
import { useNotesStoreApi } from '../../stores/notes-store';
import { heldConfirm } from '../selection';

/**
 * The drawings section switch: turning it on stores it at once; turning it off asks first (with
 * the number of drawings), then moves every drawing to the trash, closes their tabs and stores off.
 */
export function useDrawingsToggle(): { drawingsEnabled: boolean; requestDrawingsEnabled: (on: boolean) => void } {
  const adapter = usePlatformAdapter();
  const store = useNotesStoreApi();
  const { t } = useTranslation();
  const drawingsEnabled = useSetting(drawingsEnabledSetting);

  const requestDrawingsEnabled = useCallback(
    (on: boolean) => {
      if (on) {
        drawingsEnabledSetting.set(adapter, true);
        return;
      }
      listLiveDrawingIds(adapter).then(
        (ids) => {
          heldConfirm({
            title: t('drawingsDisableConfirm.title'),
            body: t('drawingsDisableConfirm.body', { count: ids.length }),
            confirmLabel: t('drawingsDisableConfirm.confirm'),
            cancelLabel: t('drawingsDisableConfirm.cancel'),
            failureText: t('places.confirmFailed'),
            onConfirm: async () => {
              const live = await listLiveDrawingIds(adapter);
              await softDeleteDrawings(adapter, getDeviceId(adapter), live);
              drawingsEnabledSetting.set(adapter, false);
              await store.closeTabsByRefs(live.map(drawingRef));
            },
          });
        },
        (err: unknown) =>
          reportFailure(t, '[drawings toggle] failed to count drawings before confirm', 'drawingsDisableConfirm.countFailedTitle', err),
      );
    },
    [adapter, store, t],
  );
  return { drawingsEnabled, requestDrawingsEnabled };
}

// The colours page's writes with their failure notifications: a failed pin, unpin, move or rename
// shows the failure, the lists are read again so they show what is stored, and nothing ends as an
// unhandled rejection.

import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { ColorKey } from '../../domain/colors';
import { reportFailure } from '../../platform/notifications';
import { useColorNamesStoreApi, usePinnedColorsStoreApi, type ColorNamesStore, type PinnedColorsStore } from '../../stores/colors-store';

export interface ColorActions {
  pin(key: ColorKey): void;
  unpin(key: ColorKey): void;
  reorder(key: ColorKey, beforeKey: ColorKey | null, afterKey: ColorKey | null): void;
  rename(key: ColorKey, name: string): void;
}

export function useColorActions(): ColorActions {
  const { t } = useTranslation();
  const pinned = usePinnedColorsStoreApi();
  const names = useColorNamesStoreApi();
  return useMemo(() => colorActions(pinned, names, (key) => t(key)), [pinned, names, t]);
}

/** The writes over the colour stores, their failures shown with titles in the page's language. */
export function colorActions(pinned: PinnedColorsStore, names: ColorNamesStore, t: (key: string) => string): ColorActions {
  const rereadPinned = () => {
    pinned.loadPinnedColors().catch((err: unknown) => console.error('[colors] failed to reload the pinned colors', err));
  };
  const failed = (prefix: string, titleKey: string, reread: () => void) => (err: unknown) => {
    reportFailure(t, prefix, titleKey, err);
    reread();
  };
  return {
    pin: (key) => void pinned.pinColor(key).catch(failed('[colors] pin failed', 'colors.pinFailedTitle', rereadPinned)),
    unpin: (key) => void pinned.unpinColor(key).catch(failed('[colors] unpin failed', 'colors.unpinFailedTitle', rereadPinned)),
    reorder: (key, beforeKey, afterKey) =>
      void pinned
        .reorderPinnedColor(key, beforeKey, afterKey)
        .catch(failed('[colors] reorder failed', 'colors.reorderFailedTitle', rereadPinned)),
    rename: (key, name) =>
      void names.setName(key, name).catch(
        failed('[colors] rename failed', 'colors.renameFailedTitle', () => {
          names.loadColorNames().catch((err: unknown) => console.error('[colors] failed to reload the color names', err));
        }),
      ),
  };
}

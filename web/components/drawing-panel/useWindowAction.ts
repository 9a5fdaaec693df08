// The window action of a drawing panel: in a drawing window the return to the main window when the
// window offers one; in the main window "Open in window" while windows are on in the desktop build.

import { useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import type { Drawing } from '../../domain/drawings';
import { useReturnToMain } from '../../feature/windows';
import { isDesktopRuntime } from '../../platform/runtime';
import { useSetting, windowsEnabledSetting } from '../../platform/settings';
import type { DrawingWindowAction } from '../drawing-toolbar';
import { useOpenDrawingInWindow } from '../drawing-windows';
import { GLYPHS } from '../kit/icons';

export function useWindowAction(drawingId: string, row: Drawing | null, isWindow: boolean): DrawingWindowAction | null {
  const { t } = useTranslation();
  const returnToMain = useReturnToMain();
  const windowsEnabled = useSetting(windowsEnabledSetting);
  const openInWindow = useOpenDrawingInWindow();
  const returning = useRef<Promise<void> | null>(null);
  const title = row?.title ?? '';

  return useMemo(() => {
    if (isWindow) {
      if (returnToMain === null) return null;
      return {
        label: t('actions.returnToMain'),
        icon: GLYPHS.returnToMain,
        onClick: () => {
          if (returning.current !== null) return;
          returning.current = returnToMain()
            .catch((error: unknown) => console.error('[satellite] returning the entity to the main window failed', error))
            .finally(() => {
              returning.current = null;
            });
        },
      };
    }
    if (!windowsEnabled || !isDesktopRuntime()) return null;
    return {
      label: t('actions.openInWindow'),
      icon: GLYPHS.openInWindow,
      onClick: () => openInWindow(drawingId, title === '' ? null : title),
    };
  }, [isWindow, returnToMain, windowsEnabled, openInWindow, drawingId, title, t]);
}

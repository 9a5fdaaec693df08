import type { i18n as I18n } from 'i18next';
import { setTrayMenuLabels } from '../platform/commands';
import { isAndroid, isDesktopRuntime } from '../platform/runtime';

/**
 * Main window: sends the tray menu labels in the current language to the host now and after every
 * language change; a failure is only logged. Answers a function that stops following the language.
 */
export function applyTrayMenuLabels(i18n: I18n): () => void {
  if (!isDesktopRuntime() || isAndroid()) return () => {};
  const apply = () => {
    setTrayMenuLabels({
      quickNote: i18n.t('tray.quickNote'),
      captureScreen: i18n.t('tray.captureScreen'),
      open: i18n.t('tray.open'),
      quit: i18n.t('tray.quit'),
    }).catch((err: unknown) => console.error('[tray] failed to apply menu labels', err));
  };
  apply();
  i18n.on('languageChanged', apply);
  return () => i18n.off('languageChanged', apply);
}

import { useTranslation } from 'react-i18next';
import { hostWindow } from '../../platform/host';
import { IconButton } from '../kit/IconButton';
import { GLYPHS } from '../kit/icons';

function run(action: () => Promise<void>, what: string) {
  action().catch((err: unknown) => console.error(`[titlebar] ${what} failed`, err));
}

/** Minimise, maximise or restore, and close (which goes through the page's close handling). */
export function WindowButtons({ maximized }: { readonly maximized: boolean }) {
  const { t } = useTranslation();
  return (
    <div className="titleBarWindowButtons">
      <IconButton
        label={t('actions.minimizeWindow')}
        glyph={GLYPHS.minimize}
        onClick={() => run(() => hostWindow.minimize(), 'minimize')}
      />
      <IconButton
        label={maximized ? t('actions.restoreWindow') : t('actions.maximizeWindow')}
        glyph={maximized ? GLYPHS.restoreWindow : GLYPHS.maximize}
        iconSize="md"
        onClick={() => run(() => hostWindow.toggleMaximize(), 'maximize')}
      />
      <IconButton
        label={t('actions.closeWindow')}
        glyph={GLYPHS.close}
        className="titleBarCloseButton"
        onClick={() => run(() => hostWindow.close(), 'close')}
      />
    </div>
  );
}

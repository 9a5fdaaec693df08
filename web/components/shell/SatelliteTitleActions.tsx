import { useTranslation } from 'react-i18next';
import { openQuickNoteWindow, useWindowEviction } from '../../feature/windows';
import { useNotesStoreApi } from '../../stores/notes-store';
import { usePlatformAdapter } from '../../platform/adapter';
import { showMainWindow } from '../../platform/commands';
import { IconButton } from '../kit/IconButton';
import { GLYPHS } from '../kit/icons';
import { useAlwaysOnTop } from './useAlwaysOnTop';
import { useAlwaysOnTopSupported } from './useAlwaysOnTopSupported';

/** Left of a satellite window's title bar: a new quick note in a window of its own. */
export function SatelliteTitleActions() {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  const store = useNotesStoreApi();
  const isEvictable = useWindowEviction();
  const onNewNoteWindow = () => {
    openQuickNoteWindow({
      createNote: () => store.createNote({ content: '\n', contentType: 'text' }),
      adapter,
      title: t('editor.untitled'),
      mruOrder: [...store.getState().satelliteMruOrder],
      isEvictable,
    }).catch((err: unknown) => console.error('[titlebar] failed to open a new note window', err));
  };
  return <IconButton label={t('actions.newNoteWindow')} glyph={GLYPHS.newNoteWindow} onClick={onNewNoteWindow} />;
}

/** Right of a satellite window's title bar: the main window and, where supported, keep on top. */
export function SatelliteTitleRight() {
  const { t } = useTranslation();
  const supported = useAlwaysOnTopSupported(true);
  const { onTop, toggle } = useAlwaysOnTop(true);
  return (
    <>
      <IconButton
        label={t('actions.showMainWindow')}
        glyph={GLYPHS.showMainWindow}
        onClick={() => {
          showMainWindow().catch((err: unknown) => console.error('[titlebar] failed to show the main window', err));
        }}
      />
      {supported && (
        <IconButton
          label={onTop ? t('actions.alwaysOnTopOff') : t('actions.alwaysOnTopOn')}
          glyph={GLYPHS.pin}
          filled={onTop}
          active={onTop}
          onClick={toggle}
        />
      )}
    </>
  );
}

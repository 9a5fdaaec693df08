import { memo, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { currentWindowLabel, hostWindow } from '../../platform/host';
import { isDesktopRuntime } from '../../platform/runtime';
import { IconButton } from '../kit/IconButton';
import { holdKeysFromPress } from '../kit/heldKeys';
import { GLYPHS } from '../kit/icons';
import { SatelliteTitleActions, SatelliteTitleRight } from './SatelliteTitleActions';
import { useLastPointerType } from './useLastPointerType';
import { useWindowMaximized } from './useWindowMaximized';
import { WindowButtons } from './WindowButtons';
import { WindowResizeHandles } from './WindowResizeHandles';
import { allowWindowDrag } from './windowDrag';
// Every window's frame: its root, the title bar and the islands inside.
import './shell.css';

interface NarrowShelfActions {
  readonly onBackToList: () => void;
  readonly onNewNote: () => void;
}

export interface TitleBarProps {
  /** Main window: the sidebar is hidden (the toggle shows it). */
  readonly sidebarHidden?: boolean;
  readonly onToggleSidebarHidden?: () => void;
  /** Main window in the narrow zone mode while the zone is shown. */
  readonly narrowShelfActions?: NarrowShelfActions;
}

/**
 * The page's own title bar of the frameless window (desktop only): window actions on the left, a
 * drag area in the middle, the window buttons on the right, and invisible resize bands around the
 * window. The satellite variant is chosen by the window's label.
 */
export const TitleBar = memo(function TitleBar({ sidebarHidden = false, onToggleSidebarHidden, narrowShelfActions }: TitleBarProps) {
  const { t } = useTranslation();
  const desktop = isDesktopRuntime();
  const satellite = desktop && currentWindowLabel() !== 'main';
  const maximized = useWindowMaximized(desktop);
  const pointer = useLastPointerType();

  if (!desktop) return null;

  const onDragAreaMouseDown = (event: MouseEvent) => {
    if (!allowWindowDrag({ button: event.button, pointerType: pointer.current() }, event.detail >= 2 ? 'maximize' : 'drag')) return;
    event.preventDefault();
    const action = event.detail >= 2 ? hostWindow.toggleMaximize() : hostWindow.startDragging();
    action.catch((err: unknown) => console.error('[titlebar] window drag failed', err));
  };

  return (
    <header className="titleBar" data-testid="title-bar">
      <div className="titleBarLeft">
        {satellite ? (
          <SatelliteTitleActions />
        ) : (
          <>
            <IconButton
              label={sidebarHidden ? t('actions.showSidebar') : t('actions.hideSidebar')}
              glyph={sidebarHidden ? GLYPHS.sidebarShow : GLYPHS.sidebarHide}
              onClick={onToggleSidebarHidden}
              testId="sidebar-toggle"
            />
            {narrowShelfActions !== undefined && (
              <>
                <IconButton
                  label={t('narrowShelf.backToList')}
                  glyph={GLYPHS.arrowBack}
                  onClick={narrowShelfActions.onBackToList}
                  testId="back-to-list"
                />
                <IconButton
                  label={t('narrowShelf.newNote')}
                  glyph={GLYPHS.newNote}
                  onPointerDown={(event) => holdKeysFromPress(event)}
                  onClick={narrowShelfActions.onNewNote}
                />
              </>
            )}
          </>
        )}
      </div>
      <div
        className="titleBarDragArea"
        onPointerDown={pointer.onPointerDown}
        onMouseDown={onDragAreaMouseDown}
        data-testid="title-bar-drag"
      />
      <div className="titleBarRight">
        {satellite && <SatelliteTitleRight />}
        <WindowButtons maximized={maximized} />
      </div>
      {!maximized && <WindowResizeHandles />}
    </header>
  );
});

// The script of index.html, for every window: reads the window's parameters, sets up what every
// page needs, then renders the main window, a note window or a drawing window.

import './entry/idleCallbacks';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { holdKeys } from '../components/kit/heldKeys';
import { initTouchDiag, installTouchTracker } from '../feature/desktop';
import { readWindowParams } from '../feature/windows';
import { i18n, initTextResource } from '../locales';
import { createPlatformAdapter, pageAdapter } from '../platform/adapter';
import { releaseWindowKeys } from '../platform/commands';
import { isDesktopRuntime } from '../platform/runtime';
import { installDevConsoleHandle } from '../platform/devConsole';
import { repairTabKey } from '../platform/keys/tabKey';
import { App } from './App';
import { loadMainWindow } from './main/MainWindow';
import { wireBootFallbackCopy } from './boot/bootFallback';
import { installBootErrorHandlers } from './entry/bootErrorHandlers';
import { BUILD_VERSION } from './entry/buildVersion';
import { suppressNativeContextMenu } from './entry/contextMenu';
import { setUpDates } from './entry/dates';
import { reportFirstContent } from './entry/firstContentMark';
import { applyLayoutVariables } from './entry/layoutVariables';
import { suppressPinchZoom } from './entry/pinchZoom';
import { applyScrollbarStyling } from './entry/scrollbars';

// Before anything on the page listens to keys.
repairTabKey(window);
// The text resource is set up as the script loads, before anything renders.
initTextResource();
installDevConsoleHandle();
wireBootFallbackCopy();

const params = readWindowParams(window.location.search);
setUpDates(i18n);
installBootErrorHandlers();
console.info(`[kelpa] build ${BUILD_VERSION}`);
applyLayoutVariables();
applyScrollbarStyling(createPlatformAdapter());
suppressNativeContextMenu();
suppressPinchZoom();
installTouchTracker(document);
void initTouchDiag();
if (params.kind === 'main') {
  reportFirstContent();
  // The host opens the database (and readies its indexes) while the main window's code is read;
  // the boot goes on with this load. Its failure is the boot's to report.
  if (isDesktopRuntime())
    pageAdapter()
      .openDatabase()
      .catch(() => undefined);
  // The code is asked for before the first render rather than during it; the window reports its
  // failure once it renders.
  loadMainWindow().catch(() => undefined);
}
// A note window's editor takes the focus when its note is new and empty (the quick note): keys
// typed while the window starts wait for it; any other note ends the hold once it is shown. The
// window kept the keys that came before this script ran: they join the hold now, first.
if (params.kind === 'satellite' && params.ref.kind === 'note') {
  holdKeys({ noteId: params.ref.id });
  if (isDesktopRuntime())
    releaseWindowKeys().catch((err: unknown) => console.error('[windows] the keys the window kept could not be handed on', err));
}

const container = document.getElementById('root');
if (container === null) throw new Error('page has no #root element');
createRoot(container).render(
  <StrictMode>
    <App params={params} />
  </StrictMode>,
);

// The main page's place on the desktop: the tray icon's visibility and menu labels, the host's
// events "quick-note", "capture-screen" and "app-exit", the capture window's events, and the
// pending launch flags of a second launch that came before this page listened.

import { applyTrayMenuLabels, i18n } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter';
import { getPendingCaptureScreen, getPendingQuickNote, setTrayEnabled } from '../../platform/commands';
import { hostWindow } from '../../platform/host';
import { currentPlatform, isAndroid, isDesktopRuntime } from '../../platform/runtime';
import { markAppExit } from './closeMode';
import { readTrayEnabled, requestBackgroundPresence } from './trayPreference';

const QUICK_NOTE_EVENT = 'quick-note';
const CAPTURE_SCREEN_EVENT = 'capture-screen';
const APP_EXIT_EVENT = 'app-exit';
const CAPTURE_SAVED_EVENT = 'capture-saved';
const DRAWING_HANDOFF_EVENT = 'drawing-handoff';

type CaptureOrigin = 'window' | 'external';

/** The main page's screen capture, to which the integration hands the capture requests and events. */
export interface CaptureHandlers {
  /** Starts a capture (it checks that the drawings section is on). */
  readonly requestScreenCapture: (adapter: PlatformAdapter, origin: CaptureOrigin) => Promise<void>;
  /** "capture-saved" from the capture window. */
  readonly onCaptureSaved: (payload: unknown, openDrawing: (id: string) => Promise<void>) => void;
  /** "drawing-handoff" from the capture window. */
  readonly onDrawingHandoff: (payload: unknown, openDrawing: (id: string) => Promise<void>) => void;
}

export interface DesktopIntegrationContext {
  readonly adapter: PlatformAdapter;
  readonly capture: CaptureHandlers;
  /**
   * Opens a quick note in its own window: the window-count question, a new note (content "\n",
   * type "text") and its window titled with the untitled-note text.
   */
  readonly openQuickNote: () => Promise<void>;
  /** Opens a drawing in the main window. */
  readonly openDrawing: (id: string) => Promise<void>;
  /** Texts of the background-presence request, in the current language at call time. */
  readonly backgroundStatus: () => string;
  readonly backgroundReason: () => string;
}

function quickNote(context: DesktopIntegrationContext): void {
  // A failure here is the page's unhandled rejection, which the crash log records.
  void context.openQuickNote();
}

function capture(context: DesktopIntegrationContext): void {
  void context.capture.requestScreenCapture(context.adapter, 'external');
}

/** Desktop runtime only; answers the cleanup that removes the subscriptions. */
export function installDesktopIntegration(context: DesktopIntegrationContext): () => void {
  if (!isDesktopRuntime()) return () => {};
  const { adapter } = context;
  const enabled = readTrayEnabled(adapter);
  if (!isAndroid()) {
    setTrayEnabled(enabled).catch((err: unknown) => console.error('[tray] failed to apply tray visibility at startup', err));
  }
  if (enabled && currentPlatform() === 'linux') {
    void requestBackgroundPresence(context.backgroundStatus(), context.backgroundReason());
  }
  const stopLabels = applyTrayMenuLabels(i18n);

  let quickNoteSeen = false;
  let captureSeen = false;
  const subscriptions = [
    adapter.onEvent(QUICK_NOTE_EVENT, () => {
      quickNoteSeen = true;
      quickNote(context);
    }),
    adapter.onEvent(CAPTURE_SCREEN_EVENT, () => {
      captureSeen = true;
      capture(context);
    }),
    adapter.onEvent(CAPTURE_SAVED_EVENT, (payload) => context.capture.onCaptureSaved(payload, context.openDrawing)),
    adapter.onEvent(DRAWING_HANDOFF_EVENT, (payload) => context.capture.onDrawingHandoff(payload, context.openDrawing)),
    adapter.onEvent(APP_EXIT_EVENT, () => {
      markAppExit();
      hostWindow.close().catch((err: unknown) => console.error('[tray] failed to close the main window on quit', err));
    }),
  ];

  getPendingQuickNote().then(
    (pending) => {
      if (pending === true && !quickNoteSeen) quickNote(context);
    },
    (err: unknown) => console.error('[tray] failed to poll pending quick-note flag', err),
  );
  getPendingCaptureScreen().then(
    (pending) => {
      if (pending === true && !captureSeen) capture(context);
    },
    (err: unknown) => console.error('[tray] failed to poll pending capture-screen flag', err),
  );

  return () => {
    stopLabels();
    for (const unsubscribe of subscriptions) unsubscribe();
  };
}

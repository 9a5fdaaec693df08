// The capture overlay's window: one at a time, labelled "capture", on the page capture.html. The
// host places it over the captured monitor, above everything and black; it stays hidden until its
// page has drawn the frame. The window is made while the main window steps aside and the screen is
// taken, its page waiting for the frame (`prepareCaptureWindow`); the frame's path then reaches it
// as an event. Made after the capture, the frame's path is in its URL (`openCaptureWindow`).

import type { PlatformAdapter } from '../../platform/adapter';
import { hostWindow, invoke } from '../../platform/host';

const CAPTURE_WINDOW_LABEL = 'capture';
const CAPTURE_WINDOW_TITLE = 'Kelpa — Захват экрана';

/** The waiting page says it listens for its frame: `{ token }`. */
export const CAPTURE_PAGE_READY_EVENT = 'capture-page-ready';
/** The main page hands the waiting page its frame: `{ token, path }`. */
export const CAPTURE_FRAME_EVENT = 'capture-frame';
/** How long a waiting page may take to start before the capture counts as failed. */
export const CAPTURE_PAGE_START_LIMIT_MS = 15_000;

/** The URL parameter of a waiting page: the token its frame comes with. */
export const CAPTURE_AWAIT_PARAM = 'await';

function captureWindowUrl(query: Record<string, string>): string {
  return `capture.html?${Object.entries(query)
    .map(([key, value]) => `${key}=${encodeURIComponent(value)}`)
    .join('&')}`;
}

/** The window options the main page asks for. */
function captureWindowOptions(query: Record<string, string>): Record<string, unknown> {
  return {
    label: CAPTURE_WINDOW_LABEL,
    url: captureWindowUrl(query),
    title: CAPTURE_WINDOW_TITLE,
    decorations: false,
    transparent: false,
    alwaysOnTop: true,
    fullscreen: true,
    visible: false,
    focus: true,
    backgroundColor: [0, 0, 0],
  };
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null;

/** The frame path of a "capture-frame" payload for `token`, or null for any other payload. */
export function framePathFor(payload: unknown, token: string): string | null {
  if (!isRecord(payload) || payload['token'] !== token) return null;
  const path = payload['path'];
  return typeof path === 'string' && path !== '' ? path : null;
}

const alreadyOpen = (error: unknown): boolean =>
  String(error instanceof Error ? error.message : error).startsWith(`a window with label \`${CAPTURE_WINDOW_LABEL}\` already exists`);

const captureWindowOpen = async (): Promise<boolean> => (await hostWindow.windowLabels()).includes(CAPTURE_WINDOW_LABEL);

/**
 * Creates the overlay's window on the page `query` names; false when an overlay is open already
 * (found, or made meanwhile by an earlier capture). Rejects with the host's text when the window
 * could not be created.
 */
async function createCaptureWindow(query: Record<string, string>): Promise<boolean> {
  if (await captureWindowOpen()) return false;
  try {
    await invoke('webview.create_webview_window', { options: captureWindowOptions(query) });
    return true;
  } catch (error) {
    if (alreadyOpen(error)) return false;
    throw error;
  }
}

/**
 * Opens the overlay on the frame, unless one is open already (it keeps its own frame, and this one
 * waits in capture-tmp for the start-up scan). Rejects with the host's text when the window could
 * not be created.
 */
export async function openCaptureWindow(framePath: string): Promise<void> {
  await createCaptureWindow({ src: framePath });
}

/** A window made ahead of its frame, its page waiting for it. */
export interface PreparedCaptureWindow {
  /**
   * Hands the frame to the page once it listens; the page then draws it and shows the window.
   * False when the window is gone meanwhile (its page closes it when no frame comes for long).
   */
  showFrame(framePath: string): Promise<boolean>;
  /** Closes the window (the capture failed). */
  discard(): Promise<void>;
}

function withinLimit(started: Promise<void>, ms: number): Promise<void> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the capture window did not start')), ms);
    void started.then(() => {
      clearTimeout(timer);
      resolve();
    });
  });
}

/**
 * Makes the overlay's window before the frame exists, so that its page loads while the screen is
 * taken. Null when an overlay is open already (the next frame then waits in capture-tmp for the
 * start-up scan); rejects with the host's text when the window could not be created.
 */
export async function prepareCaptureWindow(adapter: PlatformAdapter): Promise<PreparedCaptureWindow | null> {
  const token = crypto.randomUUID();
  let markStarted: () => void = () => undefined;
  const started = new Promise<void>((resolve) => {
    markStarted = resolve;
  });
  // Listening before the window exists: its page cannot say it listens before this page hears it.
  const stop = adapter.onEvent(CAPTURE_PAGE_READY_EVENT, (payload) => {
    if (isRecord(payload) && payload['token'] === token) markStarted();
  });
  const made = await createCaptureWindow({ [CAPTURE_AWAIT_PARAM]: token }).catch((error: unknown) => {
    stop();
    throw error;
  });
  if (!made) {
    stop();
    return null;
  }
  return {
    async showFrame(framePath) {
      try {
        await withinLimit(started, CAPTURE_PAGE_START_LIMIT_MS);
      } finally {
        stop();
      }
      if (!(await captureWindowOpen())) return false;
      await adapter.emitEvent(CAPTURE_FRAME_EVENT, { token, path: framePath });
      return true;
    },
    async discard() {
      stop();
      await hostWindow.close(CAPTURE_WINDOW_LABEL);
    },
  };
}

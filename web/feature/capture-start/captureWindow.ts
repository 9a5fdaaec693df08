// The capture overlay's window: one at a time, labelled "capture", on the page capture.html with
// the frame's path in the URL. The host places it over the captured monitor, above everything and
// black; it stays hidden until its page has drawn the frame.

import { hostWindow, invoke } from '../../platform/host';

const CAPTURE_WINDOW_LABEL = 'capture';
const CAPTURE_WINDOW_TITLE = 'Kelpa — Захват экрана';

function captureWindowUrl(framePath: string): string {
  return `capture.html?src=${encodeURIComponent(framePath)}`;
}

/** The window options the main page asks for. */
function captureWindowOptions(framePath: string): Record<string, unknown> {
  return {
    label: CAPTURE_WINDOW_LABEL,
    url: captureWindowUrl(framePath),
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

const alreadyOpen = (error: unknown): boolean =>
  String(error instanceof Error ? error.message : error).startsWith(`a window with label \`${CAPTURE_WINDOW_LABEL}\` already exists`);

/**
 * Opens the overlay on the frame, unless one is open already (it keeps its own frame, and this one
 * waits in capture-tmp for the start-up scan). Rejects with the host's text when the window could
 * not be created.
 */
export async function openCaptureWindow(framePath: string): Promise<void> {
  if ((await hostWindow.windowLabels()).includes(CAPTURE_WINDOW_LABEL)) return;
  try {
    await invoke('webview.create_webview_window', { options: captureWindowOptions(framePath) });
  } catch (error) {
    // An earlier capture's window came into being meanwhile: the same as finding it above.
    if (alreadyOpen(error)) return;
    throw error;
  }
}

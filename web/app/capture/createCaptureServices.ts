// The capture overlay's services on the real page: this page's platform adapter, the stored
// device id, the page's canvas, its own window through the host's window service (shown once the
// icon font is in), and the texts.

import type { CaptureOverlayServices } from '../../components/capture-overlay';
import { getDeviceId } from '../../domain/device';
import { pageCanvasServices } from '../../domain/drawings';
import { i18n } from '../../locales';
import { createPlatformAdapter } from '../../platform/adapter';
import { showMainWindow, showMainWindowGivingFocusBack } from '../../platform/commands';
import { hostWindow } from '../../platform/host';
import { iconFontReady } from '../../platform/theme';
import { saveCaptureRegion } from './saveCaptureRegion';

export function createCaptureServices(): CaptureOverlayServices {
  const adapter = createPlatformAdapter();
  return {
    adapter,
    deviceId: getDeviceId(adapter),
    canvas: pageCanvasServices,
    // The toolbar's icons are drawn from the first frame on the screen.
    showOwnWindow: () => iconFontReady().then(() => hostWindow.show()),
    closeOwnWindow: () => hostWindow.close(),
    showMainWindow,
    showMainWindowAfterLeaving: showMainWindowGivingFocusBack,
    saveCaptureRegion,
    translate: (key, options) => i18n.t(key, options ?? {}),
  };
}

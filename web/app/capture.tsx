// The script of capture.html, the full-screen capture overlay: the frame's path comes in the URL
// parameter `src`; without it the page stays a black window.

import { initTouchDiag, installTouchTracker } from '../feature/desktop';
import { CapturePage } from './capture/CapturePage';
import { readCaptureSource } from './capture/captureSource';
import { mountPage } from './mount';
import { iconFontReady } from '../platform/theme';

installTouchTracker(document);
void initTouchDiag();
// The icon font loads while the frame is read and decoded; the window shows when both are done.
void iconFontReady();
mountPage(<CapturePage src={readCaptureSource(window.location.search)} />);

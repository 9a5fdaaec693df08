// The script of capture.html, the full-screen capture overlay: the frame's path comes in the URL
// parameter `src`; without it the page stays a black window.

import { initTouchDiag, installTouchTracker } from '../feature/desktop';
import { CapturePage } from './capture/CapturePage';
import { readCaptureSource } from './capture/captureSource';
import { mountPage } from './mount';

installTouchTracker(document);
void initTouchDiag();
mountPage(<CapturePage src={readCaptureSource(window.location.search)} />);

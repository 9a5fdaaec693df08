// The script of capture.html, the full-screen capture overlay: the frame's path comes in the URL
// parameter `src`, or, for a window made ahead of its frame, as an event with the token of the
// parameter `await`; without either the page stays a black window.

import { initTouchDiag, installTouchTracker } from '../feature/desktop';
import { CapturePage } from './capture/CapturePage';
import { AwaitedCapturePage } from './capture/AwaitedCapturePage';
import { readAwaitedCapture, readCaptureSource } from './capture/captureSource';
import { mountPage } from './mount';
import { iconFontReady } from '../platform/theme';
import { repairTabKey } from '../platform/keys/tabKey';

repairTabKey(window);
installTouchTracker(document);
void initTouchDiag();
// The icon font loads while the frame is read and decoded; the window shows when both are done.
void iconFontReady();
const src = readCaptureSource(window.location.search);
const awaited = src === null ? readAwaitedCapture(window.location.search) : null;
mountPage(awaited === null ? <CapturePage src={src} /> : <AwaitedCapturePage token={awaited} />);

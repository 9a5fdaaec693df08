// The page half of the opt-in touch-diagnostics log: asks the host once whether the log is on and
// only then listens to input and sends lines (`touch_diag_log`).

import { touchDiagLog as sendTouchDiagLine, touchDiagPath } from '../../platform/commands';
import { isDesktopRuntime } from '../../platform/runtime';
import { describeTarget, rateLimited } from './touchDiagLines';
import { touchSummary, touchTrackerState } from './touchTracker';

let on = false;

export function isTouchDiagOn(): boolean {
  return on;
}

/** Sends the line without waiting while the page's diagnostics are on; failures are ignored. */
export function touchDiagLog(line: string): void {
  if (!on) return;
  void sendTouchDiagLine(line);
}

/** A wheel event counts when a touch is down or the last touch start or end is at most this old. */
const WHEEL_NEAR_TOUCH_MS = 1500;

function nearTouch(now: number): boolean {
  const { activeTouches, lastTouchStartAt, lastTouchEndAt } = touchTrackerState();
  if (activeTouches > 0) return true;
  const last = Math.max(lastTouchStartAt ?? -Infinity, lastTouchEndAt ?? -Infinity);
  return Number.isFinite(last) && now - last <= WHEEL_NEAR_TOUCH_MS;
}

/** The input listeners of a page whose diagnostics are on; answers their remover. */
function installTouchDiagListeners(win: Window = window): () => void {
  const doc = win.document;
  const removers: (() => void)[] = [];
  const listen = (target: EventTarget, type: string, handler: (event: Event) => void, capture: boolean) => {
    const options = { capture, passive: true } as const;
    target.addEventListener(type, handler, options);
    removers.push(() => target.removeEventListener(type, handler, options));
  };

  for (const type of ['pointerdown', 'pointerup', 'pointercancel']) {
    listen(
      doc,
      type,
      (event) => {
        const pointerType = (event as PointerEvent).pointerType || 'empty';
        touchDiagLog(`${type} pointerType=${pointerType} target=${describeTarget(event.target)}`);
      },
      true,
    );
  }
  listen(
    doc,
    'mousedown',
    (event) => {
      const mouse = event as MouseEvent;
      touchDiagLog(
        `mousedown button=${mouse.button} detail=${mouse.detail} target=${describeTarget(event.target)} ${touchSummary(Date.now())}`,
      );
    },
    true,
  );
  for (const type of ['touchstart', 'touchend', 'touchcancel']) {
    listen(
      win,
      type,
      (event) => {
        const touch = event as TouchEvent;
        touchDiagLog(
          `${type} touches=${touch.touches.length} cancelable=${event.cancelable} defaultPrevented=${event.defaultPrevented} target=${describeTarget(event.target)}`,
        );
      },
      false,
    );
  }
  const moveLine = rateLimited(100, touchDiagLog);
  listen(
    win,
    'touchmove',
    (event) => {
      const touch = event as TouchEvent;
      if (touch.touches.length < 2) return;
      moveLine(`touchmove touches=${touch.touches.length} cancelable=${event.cancelable} defaultPrevented=${event.defaultPrevented}`);
    },
    false,
  );
  const wheelLine = rateLimited(50, touchDiagLog);
  listen(
    win,
    'wheel',
    (event) => {
      const now = Date.now();
      if (!nearTouch(now)) return;
      const wheel = event as WheelEvent;
      wheelLine(
        `wheel deltaMode=${wheel.deltaMode} dx=${wheel.deltaX} dy=${wheel.deltaY} ctrl=${wheel.ctrlKey} cancelable=${event.cancelable} target=${describeTarget(event.target)} ${touchSummary(now)}`,
      );
    },
    true,
  );
  listen(
    win,
    'contextmenu',
    (event) => {
      touchDiagLog(`contextmenu target=${describeTarget(event.target)} ${touchSummary(Date.now())}`);
    },
    true,
  );
  const viewport = win.visualViewport;
  if (viewport) {
    const resizeLine = rateLimited(100, touchDiagLog);
    listen(
      viewport,
      'resize',
      () => {
        resizeLine(`visualViewport resize scale=${viewport.scale} dpr=${win.devicePixelRatio} inner=${win.innerWidth}x${win.innerHeight}`);
      },
      false,
    );
  }
  return () => {
    for (const remove of removers.splice(0)) remove();
  };
}

/** Page start: inside the desktop host, turns the page's diagnostics on when the host's log is on. */
export async function initTouchDiag(win: Window = window): Promise<void> {
  if (!isDesktopRuntime()) return;
  let path: unknown;
  try {
    path = await touchDiagPath();
  } catch (err) {
    console.error('[touch-diag] status check failed', err);
    return;
  }
  if (typeof path !== 'string' || on) return;
  on = true;
  installTouchDiagListeners(win);
  touchDiagLog(`page ${win.location.pathname}${win.location.search} ua=${win.navigator.userAgent}`);
  const coarse = (query: string) => win.matchMedia?.(query).matches === true;
  touchDiagLog(`media any-pointer-coarse=${coarse('(any-pointer: coarse)')} pointer-coarse=${coarse('(pointer: coarse)')}`);
}

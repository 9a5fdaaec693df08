// Every page keeps track of touches: how many are down and when the last one started and ended,
// so that other code can tell mouse and wheel events made by a touch from real ones.

export interface TouchTrackerState {
  readonly activeTouches: number;
  readonly lastTouchStartAt: number | null;
  readonly lastTouchEndAt: number | null;
}

/** A touch ended less than this long ago still counts as recent. */
const RECENT_TOUCH_MS = 2500;

const INITIAL: TouchTrackerState = { activeTouches: 0, lastTouchStartAt: null, lastTouchEndAt: null };

let state: TouchTrackerState = INITIAL;

/** The current state; it is replaced, never changed, so a caller may keep it. */
export function touchTrackerState(): TouchTrackerState {
  return state;
}

/** A touch is down, or the last one ended less than 2500 ms before `now`. */
export function isRecentTouch(now: number): boolean {
  return state.activeTouches > 0 || (state.lastTouchEndAt !== null && now - state.lastTouchEndAt < RECENT_TOUCH_MS);
}

/** "active={n} sinceTouchStart={ms} sinceTouchEnd={ms}" ("never" for a time not seen yet). */
export function touchSummary(now: number): string {
  const since = (at: number | null) => (at === null ? 'never' : String(now - at));
  return `active=${state.activeTouches} sinceTouchStart=${since(state.lastTouchStartAt)} sinceTouchEnd=${since(state.lastTouchEndAt)}`;
}

/** Passive capture-phase listeners on the document; answers their remover, which also resets the state. */
export function installTouchTracker(doc: Document): () => void {
  const onStart = (event: TouchEvent) => {
    state = { ...state, activeTouches: event.touches.length, lastTouchStartAt: Date.now() };
  };
  const onEnd = (event: TouchEvent) => {
    state = { ...state, activeTouches: event.touches.length, lastTouchEndAt: Date.now() };
  };
  const options = { capture: true, passive: true } as const;
  doc.addEventListener('touchstart', onStart, options);
  doc.addEventListener('touchend', onEnd, options);
  doc.addEventListener('touchcancel', onEnd, options);
  return () => {
    doc.removeEventListener('touchstart', onStart, options);
    doc.removeEventListener('touchend', onEnd, options);
    doc.removeEventListener('touchcancel', onEnd, options);
    state = INITIAL;
  };
}

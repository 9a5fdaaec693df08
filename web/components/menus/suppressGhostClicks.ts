// After a long press a touch screen sends mouse events of its own (mousedown, mouseup, click) at
// the pressed point. These "ghost clicks" would activate whatever lies under the finger once the
// menu has opened, so the first one of each kind near the point is swallowed.

const KINDS = ['mousedown', 'mouseup', 'click'] as const;
/** Half the side of the square around the point in which events are swallowed. */
const GHOST_CLICK_RADIUS_PX = 24;
/** The guard ends at the latest after this long. */
const GHOST_CLICK_MAX_MS = 3000;
/** After the finger lifts (or the first swallowed event) the guard ends this much later. */
const GHOST_CLICK_TAIL_MS = 350;

/** Swallows the first mousedown, mouseup and click within 24 px of (x, y) on both axes. */
export function suppressGhostClicks(x: number, y: number): void {
  if (typeof window === 'undefined') return;
  const remaining = new Map<string, (event: MouseEvent) => void>();
  let timer: ReturnType<typeof setTimeout> | null = null;
  let tailStarted = false;

  const finish = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    for (const [kind, listener] of remaining) window.removeEventListener(kind, listener as EventListener, true);
    remaining.clear();
    window.removeEventListener('pointerup', onRelease, true);
    window.removeEventListener('pointercancel', onRelease, true);
  };

  const startTail = () => {
    if (tailStarted) return;
    tailStarted = true;
    if (timer !== null) clearTimeout(timer);
    timer = setTimeout(finish, GHOST_CLICK_TAIL_MS);
  };

  function onRelease() {
    startTail();
  }

  for (const kind of KINDS) {
    const listener = (event: MouseEvent) => {
      if (Math.abs(event.clientX - x) > GHOST_CLICK_RADIUS_PX || Math.abs(event.clientY - y) > GHOST_CLICK_RADIUS_PX) return;
      event.stopPropagation();
      event.preventDefault();
      window.removeEventListener(kind, listener as EventListener, true);
      remaining.delete(kind);
      if (remaining.size === 0) finish();
      else startTail();
    };
    remaining.set(kind, listener);
    window.addEventListener(kind, listener as EventListener, true);
  }
  window.addEventListener('pointerup', onRelease, true);
  window.addEventListener('pointercancel', onRelease, true);
  timer = setTimeout(finish, GHOST_CLICK_MAX_MS);
}

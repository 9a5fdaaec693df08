// No pinch zoom of the page. The cancelling listeners are not passive, so they are attached only
// while touches are down; ordinary touch scrolling meets passive listeners only.

export function suppressPinchZoom(doc: Document = document): void {
  const cancel = (event: Event) => {
    if (event.cancelable) event.preventDefault();
  };
  const cancelStart = (event: TouchEvent) => {
    if (event.touches.length >= 2) cancel(event);
  };
  const cancelMove = (event: TouchEvent) => cancel(event);
  const active = { capture: true, passive: false } as const;
  let startAttached = false;
  let moveAttached = false;

  const follow = (touches: number) => {
    if (touches >= 1 && !startAttached) {
      doc.addEventListener('touchstart', cancelStart, active);
      startAttached = true;
    }
    if (touches >= 2 && !moveAttached) {
      doc.addEventListener('touchmove', cancelMove, active);
      moveAttached = true;
    }
    if (touches < 2 && moveAttached) {
      doc.removeEventListener('touchmove', cancelMove, active);
      moveAttached = false;
    }
    if (touches === 0 && startAttached) {
      doc.removeEventListener('touchstart', cancelStart, active);
      startAttached = false;
    }
  };
  const passive = { capture: true, passive: true } as const;
  doc.addEventListener('touchstart', (event) => follow(event.touches.length), passive);
  doc.addEventListener('touchend', (event) => follow(event.touches.length), passive);
  doc.addEventListener('touchcancel', (event) => follow(event.touches.length), passive);
}

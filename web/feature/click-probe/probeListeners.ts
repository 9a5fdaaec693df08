// What the probe listens to while it is on: every pointer, mouse and click event on the document
// in the capture phase, the DOM changes inside the toolbars that were pressed, and the page
// being hidden (which writes the records at once).

import {
  describeElement,
  elementAtPoint,
  snapshotOf,
  type DescribeContext,
  type ElementDescription,
  type Snapshot,
} from './describeElement';
import { panelScope } from './panelScope';
import { PROBE_EVENTS } from './probeConstants';

export interface ProbeListenerDeps extends DescribeContext {
  readonly doc: Document;
  readonly win: Window;
  readonly add: (fields: Record<string, unknown>) => void;
  readonly flushNow: () => void;
  /** Runs the callback on the next animation frame. */
  readonly nextFrame?: (run: () => void) => void;
}

interface LastPress {
  readonly target: ElementDescription | null;
  readonly snap: Snapshot;
}

function clientPosition(event: Event): [number, number] {
  const { clientX, clientY } = event as Partial<MouseEvent>;
  if (typeof clientX !== 'number' || typeof clientY !== 'number') return [-1, -1];
  return [Math.round(clientX), Math.round(clientY)];
}

/** Installs the listeners; answers the function that removes all of them and stops the observer. */
export function installProbeListeners(deps: ProbeListenerDeps): () => void {
  const { doc, win, add, classes } = deps;
  const nextFrame = deps.nextFrame ?? ((run: () => void) => win.requestAnimationFrame(() => run()));
  let lastPress: LastPress | null = null;
  let removed = false;

  const observer =
    typeof MutationObserver === 'undefined'
      ? null
      : new MutationObserver((batch) => {
          let added = 0;
          let removed = 0;
          for (const change of batch) {
            added += change.addedNodes.length;
            removed += change.removedNodes.length;
          }
          if (added + removed > 0) add({ e: 'mutation', added, removed });
        });

  const onEvent = (event: Event) => {
    const [x, y] = clientPosition(event);
    const target = event.target;
    const record: Record<string, unknown> = {
      e: event.type,
      x,
      y,
      target: describeElement(target, deps),
      efp: elementAtPoint(doc, x, y, deps),
      active: describeElement(doc.activeElement, deps),
    };
    if (event.type === 'pointerdown') {
      const snap = snapshotOf(target, doc, classes);
      lastPress = { target: record.target as ElementDescription | null, snap };
      record.snapBefore = snap;
      if (target instanceof Element) {
        const scope = panelScope(target, classes);
        if (scope instanceof Element) observer?.observe(scope, { childList: true, subtree: true });
      }
    } else if (event.type === 'click') {
      const press = lastPress;
      record.downTargetId = press?.target?.id ?? null;
      nextFrame(() =>
        nextFrame(() => {
          if (removed) return;
          const snapAfter = snapshotOf(target, doc, classes);
          add({
            e: 'after',
            uiChanged: press === null ? null : snapAfter.ui !== press.snap.ui,
            reactChanged: press === null ? null : snapAfter.react !== press.snap.react,
            snapAfter,
          });
        }),
      );
    }
    add(record);
  };
  const onHide = () => deps.flushNow();
  const onVisibility = () => deps.flushNow();

  for (const name of PROBE_EVENTS) doc.addEventListener(name, onEvent, true);
  win.addEventListener('pagehide', onHide);
  doc.addEventListener('visibilitychange', onVisibility);

  return () => {
    removed = true;
    for (const name of PROBE_EVENTS) doc.removeEventListener(name, onEvent, true);
    win.removeEventListener('pagehide', onHide);
    doc.removeEventListener('visibilitychange', onVisibility);
    observer?.disconnect();
  };
}

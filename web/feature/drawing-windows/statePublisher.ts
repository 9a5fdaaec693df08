// A drawing window tells every page whether it holds unsaved edits ("drawing-window-state"), sent
// only when the state's JSON form changes: more strokes on an already dirty drawing send nothing.

import type { DrawingWindowBus } from './bus';
import type { ResolvedFlag } from './ports';
import { DRAWING_WINDOW_STATE_EVENT, type Unsaveable, type WindowDirtyState } from './protocolEvents';

export interface StatePublisherDeps {
  readonly bus: DrawingWindowBus;
  readonly drawingId: string;
  readonly resolved: ResolvedFlag;
  readonly isDirty: () => boolean;
  /** The row's title, or the untitled text. */
  readonly title: () => string;
  readonly unsaveableReason: () => Unsaveable | null;
  /** Calls back on every change of the dirty set or the drawings; answers the unsubscribe. */
  readonly subscribe: (listener: () => void) => () => void;
}

export interface StatePublisher {
  /** Sends the current state when it differs from the last one sent; rejects when the send fails. */
  publish(): Promise<void>;
  stop(): void;
}

export function startStatePublisher(deps: StatePublisherDeps): StatePublisher {
  let lastSent = 'null';
  const current = (): WindowDirtyState | null =>
    deps.isDirty() && !deps.resolved.isSet() ? { title: deps.title(), unsaveable: deps.unsaveableReason() } : null;

  const publish = async (): Promise<void> => {
    const dirty = current();
    const text = JSON.stringify(dirty);
    if (text === lastSent) return;
    lastSent = text;
    try {
      await deps.bus.emit(DRAWING_WINDOW_STATE_EVENT, { drawingId: deps.drawingId, dirty });
    } catch (err) {
      // Not sent: the next change tries again.
      if (lastSent === text) lastSent = '';
      throw err;
    }
  };
  const publishLogged = () => {
    publish().catch((err: unknown) => console.error(`drawingWindowProtocol: sending "${DRAWING_WINDOW_STATE_EVENT}" failed`, err));
  };

  const stopChanges = deps.subscribe(publishLogged);
  const stopResolved = deps.resolved.onSet(publishLogged);
  publishLogged();
  return {
    publish,
    stop: () => {
      stopChanges();
      stopResolved();
    },
  };
}

// Giving the drawing of a drawing window back to the main window. The panel first writes its
// unsaved edits into the draft file and lets go (release "handoff"); only then does "entity-return"
// go out. What was done survives a failed click: a later click resumes where this one stopped and
// never releases twice.

import type { DrawingWindowBus } from './bus';
import type { ResolvedFlag, WindowSaveRegistry } from './ports';
import { DRAWING_WINDOW_STATE_EVENT } from './protocolEvents';

// The satellite-window event that hands an entity back to the main window.
const ENTITY_RETURN_EVENT = 'entity-return';
const RETURN_SEND_ATTEMPTS = 3;

export interface DrawingPickup {
  readonly mode: 'view' | 'edit';
  readonly undoLost: boolean;
}

export interface ReturnDeps {
  readonly bus: DrawingWindowBus;
  readonly drawingId: string;
  readonly registry: Pick<WindowSaveRegistry, 'release'>;
  readonly resolved: ResolvedFlag;
  /** The window's notes store: the tab leaves without the close-path clean-up. */
  readonly markHandedOff: () => void;
  readonly drainSaveTails: () => Promise<void>;
  readonly announceClosed: () => Promise<void>;
  readonly destroyWindow: () => Promise<void>;
  readonly closeWindow: () => Promise<void>;
  /** A red notification with the text of `key`. */
  readonly notifyFailure: (key: 'drawingPanel.returnFailed' | 'drawingPanel.returnNotSent' | 'drawingPanel.returnWindowStuck') => void;
}

async function step(name: string, run: () => Promise<void>): Promise<void> {
  try {
    await run();
  } catch (err) {
    console.error(`[drawing-window] return: ${name} failed, the window is torn down anyway`, err);
  }
}

export function createReturnDrawingToMain(deps: ReturnDeps): () => Promise<void> {
  let released = false;
  let sent = false;
  let pickup: DrawingPickup = { mode: 'view', undoLost: false };

  return async () => {
    if (!released) {
      try {
        const answer = await deps.registry.release(deps.drawingId, 'handoff');
        pickup = { mode: answer?.mode ?? 'view', undoLost: answer?.undoLost ?? false };
      } catch (err) {
        console.error('[drawing-window] return aborted, the drawing stays in this window', err);
        deps.notifyFailure('drawingPanel.returnFailed');
        return;
      }
      released = true;
      deps.resolved.set();
      await step('clearing the foreign state', () => deps.bus.emit(DRAWING_WINDOW_STATE_EVENT, { drawingId: deps.drawingId, dirty: null }));
    }

    if (!sent) {
      let delivered = false;
      for (let attempt = 1; attempt <= RETURN_SEND_ATTEMPTS && !delivered; attempt += 1) {
        try {
          await deps.bus.emit(ENTITY_RETURN_EVENT, { ref: { kind: 'drawing', id: deps.drawingId }, drawing: pickup });
          delivered = true;
        } catch (err) {
          console.error(
            `[drawing-window] return: handing the drawing to the main window failed (attempt ${attempt}/${RETURN_SEND_ATTEMPTS})`,
            err,
          );
        }
      }
      if (!delivered) {
        deps.notifyFailure('drawingPanel.returnNotSent');
        return;
      }
      deps.markHandedOff();
      sent = true;
      await step('draining the save tails', deps.drainSaveTails);
      await step('announcing the closed window', deps.announceClosed);
    }

    try {
      await deps.destroyWindow();
    } catch (err) {
      console.error('[drawing-window] return: destroying the window failed, closing it instead', err);
      try {
        await deps.closeWindow();
      } catch (closeErr) {
        console.error('[drawing-window] return: closing the window failed too, the window stays', closeErr);
        deps.notifyFailure('drawingPanel.returnWindowStuck');
      }
    }
  };
}

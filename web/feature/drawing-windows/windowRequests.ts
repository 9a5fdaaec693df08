// The drawing window's side of the protocol: it answers the main window's save, discard and park
// requests that name its drawing, and notes the exit resolution. It never closes itself here; the
// main window closes it afterwards.

import type { DrawingWindowBus } from './bus';
import { isNoFileLayerRefusal, type ResolvedFlag, type WindowSaveRegistry } from './ports';
import {
  DRAWING_DISCARD_REQUEST_EVENT,
  DRAWING_DISCARD_RESULT_EVENT,
  DRAWING_EXIT_RESOLVED_EVENT,
  DRAWING_PARK_REQUEST_EVENT,
  DRAWING_PARK_RESULT_EVENT,
  DRAWING_SAVE_REQUEST_EVENT,
  DRAWING_SAVE_RESULT_EVENT,
  readWindowRequest,
  type SaveOutcome,
} from './protocolEvents';

export interface WindowRequestsDeps {
  readonly bus: DrawingWindowBus;
  readonly drawingId: string;
  readonly registry: WindowSaveRegistry;
  readonly resolved: ResolvedFlag;
}

function send(bus: DrawingWindowBus, event: string, payload: unknown): Promise<void> {
  return bus.emit(event, payload).catch((err: unknown) => console.error(`drawingWindowProtocol: sending "${event}" failed`, err));
}

/** Starts answering; answers the function that stops it. */
export function answerWindowRequests({ bus, drawingId, registry, resolved }: WindowRequestsDeps): () => void {
  const forMe = (payload: unknown, event: string): string | null => {
    const request = readWindowRequest(payload, event);
    return request !== null && request.drawingIds.includes(drawingId) ? request.requestId : null;
  };

  const stops = [
    bus.on(DRAWING_SAVE_REQUEST_EVENT, (payload) => {
      const requestId = forMe(payload, DRAWING_SAVE_REQUEST_EVENT);
      if (requestId === null) return;
      void (async () => {
        let outcome: SaveOutcome;
        try {
          const { skipped } = await registry.saveAll([drawingId]);
          outcome = skipped.includes(drawingId) ? 'skipped' : 'saved';
        } catch (err) {
          console.error('drawingWindowProtocol: saving on request failed', err);
          outcome = 'failed';
        }
        await send(bus, DRAWING_SAVE_RESULT_EVENT, { requestId, drawingId, outcome });
      })();
    }),
    bus.on(DRAWING_DISCARD_REQUEST_EVENT, (payload) => {
      const requestId = forMe(payload, DRAWING_DISCARD_REQUEST_EVENT);
      if (requestId === null) return;
      resolved.set();
      void (async () => {
        try {
          await registry.release(drawingId, 'discard-any');
        } catch (err) {
          console.error('drawingWindowProtocol: discarding on request failed', err);
        }
        await send(bus, DRAWING_DISCARD_RESULT_EVENT, { requestId, drawingId });
      })();
    }),
    bus.on(DRAWING_PARK_REQUEST_EVENT, (payload) => {
      const requestId = forMe(payload, DRAWING_PARK_REQUEST_EVENT);
      if (requestId === null) return;
      resolved.set();
      void (async () => {
        try {
          await registry.release(drawingId, 'park');
        } catch (err) {
          if (!isNoFileLayerRefusal(err))
            console.error('drawingWindowProtocol: parking on request failed; the draft file is left as is', err);
        }
        await send(bus, DRAWING_PARK_RESULT_EVENT, { requestId, drawingId });
      })();
    }),
    bus.on(DRAWING_EXIT_RESOLVED_EVENT, () => resolved.set()),
  ];
  return () => {
    for (const stop of stops) stop();
  };
}

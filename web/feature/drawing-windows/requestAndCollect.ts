// One request of the main window to the drawing windows and the collection of their answers: the
// first answer per requested id carrying the request's id counts; it ends when every id answered
// or the time is up.

import type { DrawingWindowBus } from './bus';
import { newRequestId, readWindowResult, type WindowResultPayload } from './protocolEvents';

export const WINDOW_ANSWER_TIMEOUT_MS = 10_000;

export interface CollectedAnswers {
  readonly results: ReadonlyMap<string, WindowResultPayload>;
  /** The requested ids that did not answer in time, in the request's order. */
  readonly missing: readonly string[];
}

export async function requestAndCollect(
  bus: DrawingWindowBus,
  requestEvent: string,
  resultEvent: string,
  drawingIds: readonly string[],
  timeoutMs: number = WINDOW_ANSWER_TIMEOUT_MS,
): Promise<CollectedAnswers> {
  const requestId = newRequestId();
  const wanted = new Set(drawingIds);
  const results = new Map<string, WindowResultPayload>();
  let finish: () => void = () => {};
  const done = new Promise<void>((resolve) => {
    finish = resolve;
  });

  const stop = bus.on(resultEvent, (payload) => {
    const result = readWindowResult(payload, resultEvent);
    if (result === null || result.requestId !== requestId) return;
    if (!wanted.has(result.drawingId) || results.has(result.drawingId)) return;
    results.set(result.drawingId, result);
    if (results.size === wanted.size) finish();
  });
  const timer = setTimeout(finish, timeoutMs);
  try {
    if (wanted.size === 0) finish();
    else await bus.emit(requestEvent, { requestId, drawingIds: [...wanted] });
    await done;
  } finally {
    clearTimeout(timer);
    stop();
  }
  return { results, missing: [...wanted].filter((id) => !results.has(id)) };
}

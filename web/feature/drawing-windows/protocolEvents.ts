// The events between the main window and the drawing windows. Payloads come from other pages, so
// every reader checks the shape; a drawing id that is not one plain file-name component is logged
// and dropped (the drawing counts as missing), and never reaches a file name, a label or a query.

import { plainDrawingIdOrNull } from '../../domain/drawings';

export const DRAWING_WINDOW_STATE_EVENT = 'drawing-window-state';
export const DRAWING_SAVE_REQUEST_EVENT = 'drawing-save-request';
export const DRAWING_SAVE_RESULT_EVENT = 'drawing-save-result';
export const DRAWING_DISCARD_REQUEST_EVENT = 'drawing-discard-request';
export const DRAWING_DISCARD_RESULT_EVENT = 'drawing-discard-result';
export const DRAWING_PARK_REQUEST_EVENT = 'drawing-park-request';
export const DRAWING_PARK_RESULT_EVENT = 'drawing-park-result';
export const DRAWING_EXIT_RESOLVED_EVENT = 'drawing-exit-resolved';

export type Unsaveable = 'trashed' | 'missing';

/** The unsaved state of a drawing window: null when it has nothing unsaved. */
export interface WindowDirtyState {
  readonly title: string;
  readonly unsaveable: Unsaveable | null;
}

export interface DrawingWindowStatePayload {
  readonly drawingId: string;
  readonly dirty: WindowDirtyState | null;
}

export interface WindowRequestPayload {
  readonly requestId: string;
  readonly drawingIds: readonly string[];
}

export type SaveOutcome = 'saved' | 'skipped' | 'failed';

export interface WindowResultPayload {
  readonly requestId: string;
  readonly drawingId: string;
  /** Only the save result carries one. */
  readonly outcome?: SaveOutcome;
}

const OUTCOMES: ReadonlySet<string> = new Set<SaveOutcome>(['saved', 'skipped', 'failed']);

function record(value: unknown): Record<string, unknown> | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

function ignored(event: string, what: string): null {
  console.warn(`drawingWindowProtocol: ignoring "${event}" with ${what}`);
  return null;
}

function readUnsaveable(value: unknown): Unsaveable | null {
  return value === 'trashed' || value === 'missing' ? value : null;
}

export function readWindowState(payload: unknown): DrawingWindowStatePayload | null {
  const fields = record(payload);
  if (fields === null) return ignored(DRAWING_WINDOW_STATE_EVENT, 'no payload');
  const drawingId = plainDrawingIdOrNull(fields['drawingId'], `drawingWindowProtocol: "${DRAWING_WINDOW_STATE_EVENT}"`);
  if (drawingId === null) return null;
  const dirty = record(fields['dirty']);
  if (dirty === null) return { drawingId, dirty: null };
  const title = typeof dirty['title'] === 'string' ? dirty['title'] : '';
  return { drawingId, dirty: { title, unsaveable: readUnsaveable(dirty['unsaveable']) } };
}

/** A request; ids that are not plain are dropped (logged), repeats kept once. */
export function readWindowRequest(payload: unknown, event: string): WindowRequestPayload | null {
  const fields = record(payload);
  const requestId = fields?.['requestId'];
  const ids = fields?.['drawingIds'];
  if (typeof requestId !== 'string' || !Array.isArray(ids)) return ignored(event, 'no request id or id list');
  const drawingIds: string[] = [];
  for (const raw of ids) {
    const id = plainDrawingIdOrNull(raw, `drawingWindowProtocol: "${event}"`);
    if (id !== null && !drawingIds.includes(id)) drawingIds.push(id);
  }
  return { requestId, drawingIds };
}

export function readWindowResult(payload: unknown, event: string): WindowResultPayload | null {
  const fields = record(payload);
  const requestId = fields?.['requestId'];
  if (fields === null || typeof requestId !== 'string') return ignored(event, 'no request id');
  const drawingId = plainDrawingIdOrNull(fields['drawingId'], `drawingWindowProtocol: "${event}"`);
  if (drawingId === null) return null;
  const outcome = fields['outcome'];
  if (event !== DRAWING_SAVE_RESULT_EVENT) return { requestId, drawingId };
  if (typeof outcome !== 'string' || !OUTCOMES.has(outcome)) return ignored(event, `the outcome ${JSON.stringify(outcome)}`);
  return { requestId, drawingId, outcome: outcome as SaveOutcome };
}

let requestCounter = 0;

/** A request id: the time in ms in base 36, "-", up to six random base-36 digits, "-", a page counter. */
export function newRequestId(now: number = Date.now(), random: number = Math.random()): string {
  requestCounter += 1;
  const digits = Math.floor(random * 36 ** 6).toString(36);
  return `${now.toString(36)}-${digits}-${requestCounter}`;
}

// The seven events the windows exchange about satellite windows. Payloads come from other pages, so
// every reader checks the shape and the ids and answers null for anything else; a refused id is
// logged and never reaches a label, a query or a title.

import type { TabRef } from '../../domain/workspace';
import { describeId, isSafeEntityId } from './ids';

export const WINDOW_PRESENCE_EVENT = 'window-presence';
export const WINDOW_FOCUS_EVENT = 'window-focus';
export const MAIN_WINDOW_OPEN_NOTES_EVENT = 'main-window-open-notes';
export const MAIN_WINDOW_OPEN_NOTES_REQUEST_EVENT = 'main-window-open-notes-request';
export const ACTIVATE_MAIN_TAB_EVENT = 'activate-main-tab';
export const ENTITY_RETURN_EVENT = 'entity-return';
/**
 * How a close request handed to a window's page went while the window stays: the page is asking
 * the user (about text it could not store), or the answer keeps the window. {label, outcome}.
 */
export const CLOSE_OUTCOME_EVENT = 'window-close-outcome';
/** The host's own event, {label} of a window that is gone. */
export const WINDOW_DESTROYED_EVENT = 'window:destroyed';

export type WindowPresenceStage = 'pending' | 'open' | 'closed';

export interface WindowPresencePayload {
  readonly ref: TabRef;
  readonly stage: WindowPresenceStage;
}

export interface WindowFocusPayload {
  readonly ref: TabRef;
}

export interface MainWindowOpenNotesPayload {
  readonly openNoteIds: readonly string[];
}

export interface ActivateMainTabPayload {
  readonly noteId: string;
}

export type CloseOutcome = 'asking' | 'kept';

export interface CloseOutcomePayload {
  readonly label: string;
  readonly outcome: CloseOutcome;
}

export interface EntityReturnPayload {
  readonly ref: TabRef;
  /** The drawing's hand-over state, or null (its form belongs to the drawings side). */
  readonly drawing: unknown;
}

const STAGES: ReadonlySet<string> = new Set<WindowPresenceStage>(['pending', 'open', 'closed']);

function record(value: unknown): Record<string, unknown> | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

function refused(event: string, what: string): null {
  console.warn(`[windows] ignoring "${event}" with ${what}`);
  return null;
}

/** A `TabRef` from another page: kind "note" or "drawing" and a safe id; else null (logged). */
function readTabRef(value: unknown, event: string): TabRef | null {
  const fields = record(value);
  if (fields === null) return refused(event, 'no ref');
  const { kind, id } = fields;
  if (kind !== 'note' && kind !== 'drawing') return refused(event, `an unknown kind ${describeId(kind)}`);
  if (!isSafeEntityId(id)) return refused(event, `the id ${describeId(id)}`);
  return { kind, id };
}

export function readWindowPresence(payload: unknown): WindowPresencePayload | null {
  const fields = record(payload);
  if (fields === null) return refused(WINDOW_PRESENCE_EVENT, 'no payload');
  const ref = readTabRef(fields['ref'], WINDOW_PRESENCE_EVENT);
  if (ref === null) return null;
  const stage = fields['stage'];
  if (typeof stage !== 'string' || !STAGES.has(stage)) return refused(WINDOW_PRESENCE_EVENT, `the stage ${describeId(stage)}`);
  return { ref, stage: stage as WindowPresenceStage };
}

export function readWindowFocus(payload: unknown): WindowFocusPayload | null {
  const ref = readTabRef(record(payload)?.['ref'], WINDOW_FOCUS_EVENT);
  return ref === null ? null : { ref };
}

/** The ids list, without the ids that are not safe (each logged) and without repeats. */
export function readMainWindowOpenNotes(payload: unknown): MainWindowOpenNotesPayload | null {
  const ids = record(payload)?.['openNoteIds'];
  if (!Array.isArray(ids)) return refused(MAIN_WINDOW_OPEN_NOTES_EVENT, 'no id list');
  const openNoteIds: string[] = [];
  const seen = new Set<string>();
  for (const id of ids) {
    if (!isSafeEntityId(id)) {
      refused(MAIN_WINDOW_OPEN_NOTES_EVENT, `the id ${describeId(id)}`);
      continue;
    }
    if (seen.has(id)) continue;
    seen.add(id);
    openNoteIds.push(id);
  }
  return { openNoteIds };
}

export function readActivateMainTab(payload: unknown): ActivateMainTabPayload | null {
  const noteId = record(payload)?.['noteId'];
  if (!isSafeEntityId(noteId)) return refused(ACTIVATE_MAIN_TAB_EVENT, `the id ${describeId(noteId)}`);
  return { noteId };
}

export function readEntityReturn(payload: unknown): EntityReturnPayload | null {
  const fields = record(payload);
  if (fields === null) return refused(ENTITY_RETURN_EVENT, 'no payload');
  const ref = readTabRef(fields['ref'], ENTITY_RETURN_EVENT);
  if (ref === null) return null;
  return { ref, drawing: fields['drawing'] ?? null };
}

export function readCloseOutcome(payload: unknown): CloseOutcomePayload | null {
  const fields = record(payload);
  if (fields === null) return refused(CLOSE_OUTCOME_EVENT, 'no payload');
  const { label, outcome } = fields;
  if (typeof label !== 'string' || label === '') return refused(CLOSE_OUTCOME_EVENT, 'no label');
  if (outcome !== 'asking' && outcome !== 'kept') return refused(CLOSE_OUTCOME_EVENT, `the outcome ${describeId(outcome)}`);
  return { label, outcome };
}

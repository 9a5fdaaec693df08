// Sending the presence and focus of a satellite window, and how a close request went, to every window.

import type { TabRef } from '../../domain/workspace';
import type { PlatformAdapter } from '../../platform/adapter';
import { CLOSE_OUTCOME_EVENT, WINDOW_FOCUS_EVENT, WINDOW_PRESENCE_EVENT, type CloseOutcome, type WindowPresenceStage } from './events';

/** Sends "window-presence" {ref, stage}; rejects when the send fails. */
export async function emitWindowPresence(adapter: PlatformAdapter, ref: TabRef, stage: WindowPresenceStage): Promise<void> {
  await adapter.emitEvent(WINDOW_PRESENCE_EVENT, { ref: { kind: ref.kind, id: ref.id }, stage });
}

/** Sends "window-focus" {ref}; rejects when the send fails. */
async function emitWindowFocus(adapter: PlatformAdapter, ref: TabRef): Promise<void> {
  await adapter.emitEvent(WINDOW_FOCUS_EVENT, { ref: { kind: ref.kind, id: ref.id } });
}

/** The same sends for paths that must not stop on a failed send: the failure is logged. */
export function sendWindowPresence(adapter: PlatformAdapter, ref: TabRef, stage: WindowPresenceStage): void {
  emitWindowPresence(adapter, ref, stage).catch((err: unknown) =>
    console.error(`[windows] failed to send "${WINDOW_PRESENCE_EVENT}" ${stage}`, err),
  );
}

export function sendWindowFocus(adapter: PlatformAdapter, ref: TabRef): void {
  emitWindowFocus(adapter, ref).catch((err: unknown) => console.error(`[windows] failed to send "${WINDOW_FOCUS_EVENT}"`, err));
}

/** Sends "window-close-outcome" {label, outcome} for the calling window; a failed send is logged. */
export function sendCloseOutcome(adapter: Pick<PlatformAdapter, 'emitEvent'>, label: string, outcome: CloseOutcome): void {
  adapter
    .emitEvent(CLOSE_OUTCOME_EVENT, { label, outcome })
    .catch((err: unknown) => console.error(`[windows] failed to send "${CLOSE_OUTCOME_EVENT}" ${outcome}`, err));
}

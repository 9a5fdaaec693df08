// Notes in windows of their own.

import type { TabRef } from '../../domain/workspace';
import type { PlatformAdapter } from '../../platform/adapter';
import { openEntityWindow, type OpenEntityWindowOptions, type OpenEntityWindowResult } from './openEntityWindow';

type DistributiveOmit<T, K extends PropertyKey> = T extends unknown ? Omit<T, K> : never;

export type OpenNoteWindowOptions = DistributiveOmit<OpenEntityWindowOptions, 'title' | 'mruOrder' | 'drawingHandoff'>;

export function openNoteWindow(
  adapter: PlatformAdapter,
  noteId: string,
  title: string | null,
  mruOrder: readonly TabRef[],
  options: OpenNoteWindowOptions,
): Promise<OpenEntityWindowResult> {
  return openEntityWindow(adapter, { kind: 'note', id: noteId }, { ...options, title, mruOrder });
}

export interface OpenNoteWindowsOptions {
  readonly markPending?: (ref: TabRef) => void;
  readonly dropEntry?: (ref: TabRef) => void;
  readonly onRollback?: (noteId: string) => void;
}

/** Opens the notes one after the other, without closing other windows to make room. */
export async function openNoteWindows(
  adapter: PlatformAdapter,
  notes: readonly { readonly id: string; readonly title: string | null }[],
  options: OpenNoteWindowsOptions = {},
): Promise<void> {
  for (const note of notes) {
    const { onRollback } = options;
    await openNoteWindow(adapter, note.id, note.title, [], {
      evictWhenFull: false,
      ...(options.markPending ? { markPending: options.markPending } : {}),
      ...(options.dropEntry ? { dropEntry: options.dropEntry } : {}),
      ...(onRollback ? { onRollback: () => onRollback(note.id) } : {}),
    });
  }
}

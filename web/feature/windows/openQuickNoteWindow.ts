// The quick note: a new empty note in a window of its own (tray, shortcut, second launch, title bar).

import type { TabRef } from '../../domain/workspace';
import type { PlatformAdapter } from '../../platform/adapter';
import { openNoteWindow } from './openNoteWindow';
import { confirmWindowCount, windowCountTexts } from './windowCount';
import type { WindowEviction } from './windowEviction';

export interface QuickNoteContext {
  readonly adapter: PlatformAdapter;
  /** Creates the note (content "\n", type "text") and answers it. */
  readonly createNote: () => Promise<{ readonly id: string }>;
  /** The window's title: the untitled-note text. */
  readonly title: string;
  readonly mruOrder?: readonly TabRef[];
  /** Which open window may close to make room at the ceiling. */
  readonly isEvictable: WindowEviction;
}

/**
 * Asks the window-count warning for one more window (declined: no note is created), then creates
 * the note and opens it in its window. The main window is not shown or focused. Failures of the
 * creation or the opening reach the caller.
 */
export async function openQuickNoteWindow(context: QuickNoteContext): Promise<void> {
  if (!(await confirmWindowCount(1, windowCountTexts()))) return;
  const note = await context.createNote();
  await openNoteWindow(context.adapter, note.id, context.title, context.mruOrder ?? [], { isEvictable: context.isEvictable });
}

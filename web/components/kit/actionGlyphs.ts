// Icons of the entity actions (code points of the icon font's Material Symbols glyphs).

import type { ActionEntityKind, ActionEntry, MenuAction } from '../../domain/selection';
import { GLYPHS } from './icons';

const ACTION_GLYPHS: Readonly<Record<MenuAction, number>> = {
  select: 0xe834,
  rename: GLYPHS.edit,
  pin: GLYPHS.pin,
  moveUp: GLYPHS.moveUp,
  moveDown: GLYPHS.moveDown,
  archive: GLYPHS.archive,
  tags: 0xf05b,
  color: 0xe40a,
  openInNewPanel: GLYPHS.splitRight,
  openInTab: 0xe8d8,
  openInWindow: GLYPHS.openInWindow,
  export: 0xf090,
  attachToNote: 0xe226,
  detachFromNote: 0xe16f,
  restore: GLYPHS.restore,
  delete: GLYPHS.delete,
  deleteForever: GLYPHS.deleteForever,
};

/** The archive action of an archived face shows the unarchive glyph. */
export function actionGlyph(action: MenuAction, secondState: boolean): number {
  return action === 'archive' && secondState ? GLYPHS.unarchive : ACTION_GLYPHS[action];
}

const TASK_DONE = 0xe86c;
const TASK_OPEN = 0xe836;

/** The icon of a menu entry: a task's done action shows a check, reopening one an empty circle. */
export function entryGlyph(kind: ActionEntityKind, entry: ActionEntry): number {
  if (kind === 'task' && entry.id === 'archive') return entry.presentation.labelKey === 'tasks.markNotDone' ? TASK_OPEN : TASK_DONE;
  return actionGlyph(entry.id, entry.presentation.labelKey === 'actions.unarchive');
}

// How each action presents itself: its text key (by the face of the items), whether it is
// destructive, whether it asks first, and whether its icon is drawn filled.

import type { ActionEntityKind, ActionFace, MenuAction } from './entityActions';

export interface ActionPresentation {
  readonly labelKey: string;
  readonly destructive: boolean;
  /** A confirmation comes before the action runs. */
  readonly confirmed: boolean;
  /** The icon is drawn filled (a pinned face). */
  readonly filled: boolean;
}

const plain = (labelKey: string): ActionPresentation => ({ labelKey, destructive: false, confirmed: false, filled: false });

function archiveLabel(kind: ActionEntityKind, face: ActionFace): string {
  if (kind === 'task') {
    if (face.count > 1) return face.isInSecondState ? 'tasks.markActive' : 'tasks.bulkMarkDone';
    return face.isInSecondState ? 'tasks.markNotDone' : 'tasks.markDone';
  }
  return face.isInSecondState ? 'actions.unarchive' : 'actions.archive';
}

export function presentAction(kind: ActionEntityKind, action: MenuAction, face: ActionFace): ActionPresentation {
  const several = face.count > 1;
  switch (action) {
    case 'select':
      return plain('multiselect.select');
    case 'rename':
      return plain('actions.rename');
    case 'pin':
      return { ...plain(face.isPinned ? 'actions.unpin' : 'actions.pin'), filled: face.isPinned };
    case 'moveUp':
      return plain('actions.moveUp');
    case 'moveDown':
      return plain('actions.moveDown');
    case 'archive':
      return plain(archiveLabel(kind, face));
    case 'tags':
      return plain('actions.editTags');
    case 'color':
      return plain('actions.editColor');
    case 'openInNewPanel':
      return plain(several ? 'actions.openInNewPanels' : 'actions.openInNewPanel');
    case 'openInTab':
      return plain(several ? 'actions.openInTabs' : 'actions.openInTab');
    case 'openInWindow':
      return plain(several ? 'actions.openInWindows' : 'actions.openInWindow');
    case 'export':
      return plain('drawingPanel.exportAction');
    case 'attachToNote':
      return plain(face.isAttached ? 'tasks.attachToOtherNote' : 'tasks.attachToNote');
    case 'detachFromNote':
      return plain('tasks.detachFromNote');
    case 'restore':
      return plain('actions.restore');
    case 'delete':
      if (kind === 'task' && several && face.isInSecondState) {
        return { labelKey: 'tasks.clearDone', destructive: true, confirmed: false, filled: false };
      }
      return { labelKey: 'actions.delete', destructive: true, confirmed: kind !== 'task', filled: false };
    case 'deleteForever':
      return { labelKey: 'actions.deleteForever', destructive: true, confirmed: true, filled: false };
  }
}

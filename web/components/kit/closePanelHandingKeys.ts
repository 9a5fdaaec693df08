// Closing a panel from its own menu: the focus moves on its own to the editor of the note the
// workspace shows next in the active panel. The keys typed meanwhile are held and go into that
// editor; when no note's editor comes (an empty panel, a drawing, no panel left) or the close
// fails or is declined, they are dropped and nothing is typed anywhere.

import type { Workspace } from '../../domain/workspace';
import { holdKeys } from './heldKeys';

/** The note shown in the active panel, or null. */
function activeNoteOf(workspace: Workspace): string | null {
  const tab = workspace.groups.find((group) => group.id === workspace.activeGroupId)?.activeTabId;
  return tab?.kind === 'note' ? tab.id : null;
}

/** `close` answers false when the panel stayed (the close was declined). */
export async function closePanelHandingKeys(close: () => Promise<boolean | void>, workspaceAfter: () => Workspace): Promise<void> {
  const keys = holdKeys();
  let closed: boolean | void;
  try {
    closed = await close();
  } catch (err) {
    keys.cancel();
    throw err;
  }
  const next = closed === false ? null : activeNoteOf(workspaceAfter());
  if (next === null) keys.cancel();
  else keys.handTo(next);
}

// What every card and list row of a drawings view needs besides its drawing: the marks, the tags,
// the rename field and the handlers. One object per render of the view, handed to the virtual rows.

import type { KeyboardEvent, MouseEvent, ReactNode } from 'react';
import type { Drawing, RenderMode } from '../../domain/drawings';
import type { NoteTag } from '../list-place/cardContext';

/** Texts every card shows the same way, translated once per view rather than once per card. */
interface DrawingCardLabels {
  /** The title of a drawing whose own title is blank. */
  readonly untitled: string;
  /** Shown in place of the picture when the thumbnail cannot be made. */
  readonly thumbnailMissing: string;
}

export interface DrawingCardContext {
  readonly drawingsById: ReadonlyMap<string, Drawing>;
  readonly thumbVersionOf: (id: string) => number | null;
  readonly scheme: RenderMode;
  /** Open in a tab or a window. */
  readonly isOpen: (id: string) => boolean;
  readonly isInWindow: (id: string) => boolean;
  readonly selectionMode: boolean;
  readonly selectedIds: ReadonlySet<string>;
  readonly tagsOf: (id: string) => readonly NoteTag[];
  /** The drawing being renamed, or null. */
  readonly renamingId: string | null;
  readonly renameField: (id: string, size: 'small' | 'regular') => ReactNode;
  readonly onActivate: (id: string, event: MouseEvent | KeyboardEvent) => void;
  readonly onDoubleClick: (id: string) => void;
  readonly onContextMenu: (id: string, event: MouseEvent) => void;
  readonly now: number;
  readonly labels: DrawingCardLabels;
  /**
   * The card that has the keyboard focus: a new layout moves cards into other rows, which mounts
   * them anew, and the new card takes the focus back.
   */
  readonly focusMemory: { id: string | null };
}

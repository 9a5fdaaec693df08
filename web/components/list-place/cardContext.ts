// What every card and row of the notes place needs besides its note: the state marks, the search
// snippets and the handlers. One object per render of the place, handed to the virtual rows; it
// stays the same while the place only scrolls (each card follows its own tags).

import type { KeyboardEvent, MouseEvent } from 'react';
import type { Language } from '../../domain/notes-place';
import type { SnippetPart } from '../../domain/search';
import type { NoteRecord } from '../../stores/notes-store';
import type { RowTouchMenu } from '../menus';

export interface NoteTag {
  readonly id: string;
  readonly name: string;
}

export interface CardContext {
  /** The record of a listed note as the store holds it now (a card follows the store's changes with it). */
  readonly noteOf: (id: string) => NoteRecord | undefined;
  /** The selection ring: open in a window, in a regular tab, or shown by a group. */
  readonly isSelected: (id: string) => boolean;
  readonly isInWindow: (id: string) => boolean;
  readonly selectionMode: boolean;
  readonly selectedIds: ReadonlySet<string>;
  readonly snippets: Readonly<Record<string, readonly SnippetPart[]>>;
  readonly titleSnippets: Readonly<Record<string, readonly SnippetPart[]>>;
  /** The list is a text search: a card whose snippet has not been read yet shows a blank line, not its preview. */
  readonly snippetsExpected: boolean;
  readonly onCardClick: (id: string, event: MouseEvent | KeyboardEvent) => void;
  readonly onDoubleClick: (id: string) => void;
  readonly onContextMenu?: (id: string, event: MouseEvent) => void;
  readonly touchMenu?: RowTouchMenu;
  /** Opens the note's menu at a point (a touch drag of a pinned note released in place). */
  readonly openMenuAt?: (id: string, x: number, y: number, target: EventTarget | null) => void;
  /** The time compact dates compare with. */
  readonly now: number;
  /** The language of the dates, and the text of a card without a body: read once for every card. */
  readonly dateLanguage: Language;
  readonly emptyBodyText: string;
}

export const NO_TAGS: readonly NoteTag[] = [];

// What the editor knows about the notes and tags it links to. The panel owns this data and keeps
// it current; the editor reads it through a getter and is told of a change by one effect, so the
// editor is never rebuilt while the panel lives.

import { StateEffect } from '@codemirror/state';
import type { LinkNoteTitle } from '../../../domain/note-titles';

export type { LinkNoteTitle };

interface LinkTag {
  readonly id: string;
  readonly name: string;
}

export interface LinkData {
  /**
   * Every live note: a newer list whenever what the links show may differ (the panel keeps a list
   * while only change times moved that decide nothing here, as the title index's `resolution` says).
   */
  readonly noteTitles: readonly LinkNoteTitle[];
  readonly tags: readonly LinkTag[];
  /** Stored link title (canonical form) to target note id, for the note's resolved links. */
  readonly linkTargets: ReadonlyMap<string, string>;
}

export type LinkDataSource = () => LinkData;

export const EMPTY_LINK_DATA: LinkData = { noteTitles: [], tags: [], linkTargets: new Map() };

/** Dispatched by the panel when its link data changed: the links are resolved again. */
export const linkDataRefresh = StateEffect.define<null>();

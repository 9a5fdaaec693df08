// The record of one note as the repository returns it, and the column lists it is read with.

import type { Row } from '../../platform/adapter/types';
import type { ColorKey } from '../colors/colorKeys';
import { sharedText } from '../db/sharedText';

/**
 * A note as a whole list holds it: what its order, grouping, place and change marks need, without
 * its title, colour or text (the cards on screen read their records by id).
 */
export interface ListedNote {
  readonly id: string;
  readonly isPinned: boolean;
  readonly isArchived: boolean;
  readonly isDeleted: boolean;
  readonly position: number;
  readonly createdAt: number;
  readonly updatedAt: number;
  readonly deletedAt: number | null;
  readonly localSeq: number;
}

export interface NoteRecord extends ListedNote {
  readonly title: string | null;
  /**
   * The body when `contentIsWhole`; otherwise a part of it or nothing at all (list reads carry no
   * text but an empty body, search reads the first 600 characters for their snippets).
   */
  readonly content: string;
  /** Whether `content` is the whole body; a reader that needs the whole text reads the note by id unless it is. */
  readonly contentIsWhole: boolean;
  readonly contentType: 'text';
  readonly color: ColorKey;
  readonly deviceId: string;
  readonly isConflictCopy: boolean;
  readonly conflictOfNoteId: string | null;
}

const RECORD_COLUMNS =
  'id, title, content_type, color, is_pinned, is_archived, is_deleted, created_at, updated_at, deleted_at, ' +
  'device_id, local_seq, is_conflict_copy, conflict_of_id AS conflict_of_note_id, position';

/** A body that is empty or a single line feed: list reads carry such a body whole. */
const EMPTY_BODY = "body IN ('', char(10))";

/**
 * List reads carry no text: the content is the body only when that is empty or a single line feed
 * (what the untouched-empty rule and a new note's focus look at), and says so.
 */
export const NOTE_LIST_COLUMNS = `${RECORD_COLUMNS}, CASE WHEN ${EMPTY_BODY} THEN body ELSE '' END AS content, ${EMPTY_BODY} AS content_is_whole`;

/** The columns of a whole list's entries (`toListedNote`). */
export const NOTE_LISTED_COLUMNS = 'id, is_pinned, is_archived, is_deleted, position, created_at, updated_at, deleted_at, local_seq';

/** Reads of one note carry the whole body. */
export const NOTE_FULL_COLUMNS = `${RECORD_COLUMNS}, body AS content, 1 AS content_is_whole`;

/**
 * What a card shows of a body: its first 600 characters, followed by the first 300 from the line
 * feed on when the first line is longer (the text under the title). Read only for cards on screen.
 */
export const NOTE_PREVIEW_COLUMN =
  'CASE WHEN instr(body, char(10)) > 600 ' +
  'THEN substr(body, 1, 600) || substr(body, instr(body, char(10)), 300) ELSE substr(body, 1, 600) END AS preview';

/** The key condition of a note. */
export const NOTE_KEY = "kind = 'note' AND id = ?";

function text(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

function integer(value: unknown): number {
  return typeof value === 'number' ? value : 0;
}

/** A row read with `NOTE_LISTED_COLUMNS` as a list's entry. */
export function toListedNote(row: Row): ListedNote {
  return {
    id: text(row['id']) ?? '',
    isPinned: row['is_pinned'] === 1,
    isArchived: row['is_archived'] === 1,
    isDeleted: row['is_deleted'] === 1,
    position: integer(row['position']),
    createdAt: integer(row['created_at']),
    updatedAt: integer(row['updated_at']),
    deletedAt: typeof row['deleted_at'] === 'number' ? row['deleted_at'] : null,
    localSeq: integer(row['local_seq']),
  };
}

/** A row read with one of the column lists, as a record (0/1 flags become booleans). */
export function toNoteRecord(row: Row): NoteRecord {
  return {
    id: text(row['id']) ?? '',
    title: text(row['title']),
    content: text(row['content']) ?? '',
    contentIsWhole: row['content_is_whole'] === 1,
    contentType: 'text',
    color: sharedText(text(row['color']) ?? 'default') as ColorKey,
    isPinned: row['is_pinned'] === 1,
    isArchived: row['is_archived'] === 1,
    isDeleted: row['is_deleted'] === 1,
    createdAt: integer(row['created_at']),
    updatedAt: integer(row['updated_at']),
    deletedAt: typeof row['deleted_at'] === 'number' ? row['deleted_at'] : null,
    deviceId: sharedText(text(row['device_id']) ?? ''),
    localSeq: integer(row['local_seq']),
    isConflictCopy: row['is_conflict_copy'] === 1,
    conflictOfNoteId: text(row['conflict_of_note_id']),
    position: integer(row['position']),
  };
}

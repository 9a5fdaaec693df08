// The notes repository: notes are rows of `entities` with kind "note"; `body` holds the markdown
// text exactly as it was written, and `title` the canonical form of its first non-blank line
// (trimmed, without square brackets, white space collapsed, at most 100 code points): the text is
// never rewritten, only the title is derived. Every write runs in one transaction of its own and
// reports what it changed, so that every window re-reads it.

import type { DataAccess, SqlStatements, SqlValue, TransactionAccess } from '../../platform/adapter/types';
import { requireColorKey, type ColorKey } from '../../domain/colors/colorKeys';
import { setEntitiesColor } from '../../domain/colors/entityColor';
import { hasIndex } from '../../domain/db/indexes';
import { EMPTY_UNCHANGED_INDEX, kindPredicate, type Place } from '../../domain/db/listPredicates';
import {
  archivePayload,
  forEachChunk,
  IDS_IN_PARAM,
  idsParam,
  pinPayload,
  placeholders,
  writeSyncedRow,
  writeSyncedRows,
  type SyncPayload,
  type TrashMode,
} from '../../domain/db/syncedRows';
import { runInTransaction, type ChangeSet } from '../../domain/db/transaction';
import { moveBetween, nextPosition, type OrderingScope } from '../../domain/ordering';
import { distinctIds, requireId, requireIds } from '../../domain/db/ids';
import { deleteLinksOfOwners, ENTITY_TAGS } from '../../domain/links';
import {
  NOTE_FULL_COLUMNS,
  NOTE_KEY,
  NOTE_LIST_COLUMNS,
  NOTE_PREVIEW_COLUMN,
  toNoteRecord,
  untouchedEmptyNote,
  type NoteRecord,
} from '../../domain/notes';
import { detachTasksFromNotes } from '../../domain/tasks';
import { canonicalLinkTitle } from '../../domain/markdown';
import { upsertNoteFts } from './noteFts';
import { scanLinkTitles, warmLinkTitleScan } from './linkTitleScan';
import { adoptLinksOfRestored, adoptUnresolvedLinks, syncNoteLinks } from './noteLinks';

// Helpers other modules share live in the data layer; this module keeps offering them.
const TAG = 'feature/notes-crud';

/** All live notes: the position of a new note is above every one of them. */
export const ALL_NOTES_SCOPE: OrderingScope = {
  table: 'entities',
  idColumn: 'id',
  scopeSql: "kind = 'note' AND is_deleted = 0",
  direction: 'descending',
};

/** Pinned notes: the only notes the user orders by hand. */
const PINNED_NOTES_SCOPE: OrderingScope = {
  table: 'entities',
  idColumn: 'id',
  scopeSql: "kind = 'note' AND is_deleted = 0 AND is_archived = 0 AND is_pinned = 1",
  direction: 'descending',
};

// --- checks -----------------------------------------------------------------------------------

function checkContent(content: unknown): asserts content is string {
  if (typeof content !== 'string') throw new Error(`${TAG}: content is required and must be a string`);
}

function checkContentType(contentType: unknown): void {
  if (contentType !== 'text') throw new Error(`${TAG}: invalid content_type "${String(contentType)}" — must be 'text'`);
}

function checkId(id: unknown): asserts id is string {
  requireId(TAG, 'note id', id);
}

function checkIds(ids: unknown): asserts ids is readonly string[] {
  requireIds(TAG, 'note id', ids);
}

function checkColor(color: unknown): asserts color is ColorKey {
  requireColorKey(TAG, color);
}

// --- create and save --------------------------------------------------------------------------

/** Whether a body may hold a wiki link at all: one without `[[` has no link rows to write. */
const linkTitlesMayExist = (content: string) => content.includes('[[');

// A note whose text is stored while its link rows are still to follow bears a mark in `meta`, set
// in the text's transaction and cleared in the one that writes the rows: a program that ends
// between the two leaves the mark, and the next start writes those rows from the stored text.
const LINKS_PENDING = 'links_pending:';
/** The first key after every mark's (":" + 1). */
const LINKS_PENDING_END = 'links_pending;';

/** Marks the note's link rows as still to write after the text its row holds (change mark `localSeq`). */
async function markLinksPending(tx: SqlStatements, id: string, localSeq: number): Promise<void> {
  await tx.execute('INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)', [LINKS_PENDING + id, String(localSeq)]);
}

/** Creates a note above every live note, with the content as its body and the title derived from it. */
export async function createNote(
  adapter: TransactionAccess,
  deviceId: string,
  content: string,
  contentType: string,
  color?: ColorKey,
): Promise<NoteRecord> {
  checkContent(content);
  checkContentType(contentType);
  const noteColor = color ?? 'default';
  checkColor(noteColor);
  const { result } = await runInTransaction(adapter, async (tx) => {
    const id = crypto.randomUUID();
    const now = Date.now();
    const localSeq = await tx.nextLocalSeq();
    const position = await nextPosition(tx, ALL_NOTES_SCOPE);
    const title = canonicalLinkTitle(content);
    const inserted = await tx.execute(
      'INSERT INTO entities (id, kind, title, body, content_type, color, is_pinned, is_archived, is_deleted, ' +
        "created_at, updated_at, device_id, local_seq, position) VALUES (?, 'note', ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?)",
      [id, title, content, 'text', noteColor, now, now, deviceId, localSeq, position],
    );
    if (inserted.lastInsertId === null) throw new Error(`${TAG}: the new note ${id} got no row id`);
    await upsertNoteFts(tx, inserted.lastInsertId);
    await adoptUnresolvedLinks(tx, id, title);
    if (linkTitlesMayExist(content)) await markLinksPending(tx, id, localSeq);
    tx.reportChange({ membership: [id] });
    const record: NoteRecord = {
      id,
      title,
      content,
      contentIsWhole: true,
      contentType: 'text',
      color: noteColor,
      isPinned: false,
      isArchived: false,
      isDeleted: false,
      createdAt: now,
      updatedAt: now,
      deletedAt: null,
      deviceId,
      localSeq,
      isConflictCopy: false,
      conflictOfNoteId: null,
      position,
    };
    return record;
  });
  // The note stands once its row is committed: its link rows are derived data, made again at its
  // next save when this fails.
  if (linkTitlesMayExist(content)) {
    await writeNoteLinks(adapter, result.id, { content, localSeq: result.localSeq }).catch((err: unknown) => {
      console.error(`${TAG}: the links of the new note ${result.id} were not written`, err);
    });
  }
  return result;
}

/**
 * Saves a note's content as it is, with the title derived from it, and keeps its search row and
 * links in step: the body first (`updateNoteBody`), then its link rows (`catchUpNoteLinks`).
 */
export async function updateNoteContent(adapter: DataAccess, deviceId: string, id: string, content: string): Promise<void> {
  const saved = await updateNoteBody(adapter, deviceId, id, content);
  if (saved !== null) await catchUpNoteLinks(adapter, id, saved);
}

/** A body as a save stored it, with the change mark (`local_seq`) that save gave the note's row. */
export interface SavedBody {
  readonly content: string;
  readonly localSeq: number;
  /**
   * Whether link rows are to follow (the text may hold links, or the note held rows to remove), as
   * the save found in its transaction; absent where it was not asked.
   */
  readonly linksFollow?: boolean;
}

/**
 * Saves a note's content as it is, with the title derived from it and its search row, in a
 * transaction of a few statements whatever the text holds; the links that point at its new title
 * are adopted. Its own link rows are derived data, left to `catchUpNoteLinks`, so that their work
 * never holds the text back. Answers the body as stored, or null when nothing was written (a
 * missing or trashed note is left alone).
 */
export async function updateNoteBody(adapter: TransactionAccess, deviceId: string, id: string, content: string): Promise<SavedBody | null> {
  checkId(id);
  checkContent(content);
  const title = canonicalLinkTitle(content);
  const mayLink = linkTitlesMayExist(content);
  const { result } = await runInTransaction(adapter, async (tx) => {
    const rows = await tx.select(`SELECT rowid, title FROM entities WHERE ${NOTE_KEY}`, [id]);
    const found = rows[0];
    if (found === undefined) return null;
    const rowid = found['rowid'];
    if (typeof rowid !== 'number') throw new Error(`${TAG}: note ${id} has no row id`);
    const previousTitle = typeof found['title'] === 'string' ? found['title'] : null;
    const write = await writeSyncedRow(
      tx,
      deviceId,
      { table: 'entities', where: NOTE_KEY, params: [id] },
      { form: 'where', trash: 'none', set: { sql: 'body = ?, title = ?', params: [content, title] } },
    );
    if (write === null || write.rowsAffected === 0) return null;
    await upsertNoteFts(tx, rowid);
    if (title !== previousTitle) await adoptUnresolvedLinks(tx, id, title);
    // Rows to write, or rows of links the text no longer holds to remove.
    const linksFollow = mayLink || (await hasLinkRows(tx, id));
    if (linksFollow) await markLinksPending(tx, id, write.localSeq);
    tx.reportChange({ modified: [id] });
    return { content, localSeq: write.localSeq, linksFollow };
  });
  return result;
}

async function hasLinkRows(db: SqlStatements, id: string): Promise<boolean> {
  return (await db.select('SELECT 1 FROM note_links WHERE source_note_id = ? LIMIT 1', [id])).length > 0;
}

/**
 * Brings the note's link rows in step with its body as a save stored it (see `writeNoteLinks`). A
 * body without links whose note holds no link row has nothing to bring in step: no transaction
 * (the save tells, else the rows are looked for).
 */
export async function catchUpNoteLinks(adapter: DataAccess, id: string, saved: SavedBody): Promise<boolean> {
  checkId(id);
  checkContent(saved.content);
  if (saved.linksFollow === false) return false;
  if (!linkTitlesMayExist(saved.content) && !(await hasLinkRows(adapter, id))) return false;
  return writeNoteLinks(adapter, id, saved);
}

/**
 * Brings the note's link rows in step with its body as a save stored it. The link titles are
 * found before the transaction opens (a long body's in a worker), so the page stays free while
 * they are, and the transaction runs a few statements with no page work between them. The row
 * still bearing the save's change mark holds that body; a row changed since is compared by its
 * body (a pin changes the mark, not the body). When the stored body is no longer the saved one (a
 * newer save, from this page or another, follows with its own links) or the note is missing or
 * trashed, nothing is written. Answers whether it was.
 */
async function writeNoteLinks(adapter: TransactionAccess, id: string, saved: SavedBody): Promise<boolean> {
  const linkTitles = await scanLinkTitles(saved.content);
  const { result } = await runInTransaction(adapter, async (tx) => {
    const rows = await tx.select(`SELECT local_seq FROM entities WHERE ${NOTE_KEY} AND is_deleted = 0`, [id]);
    const found = rows[0];
    if (found === undefined) return false;
    if (found['local_seq'] !== saved.localSeq) {
      const same = await tx.select(`SELECT 1 FROM entities WHERE ${NOTE_KEY} AND body = ?`, [id, saved.content]);
      if (same.length === 0) return false;
    }
    await syncNoteLinks(tx, id, linkTitles);
    // The rows follow the text the row holds now: no mark of this note is left to act on.
    await tx.execute('DELETE FROM meta WHERE key = ?', [LINKS_PENDING + id]);
    return true;
  });
  return result;
}

/**
 * Writes the link rows of the notes whose text was stored but whose links were not (the program
 * ended between the two), from the text as stored; a mark whose note is gone, or whose text holds
 * nothing to write, is cleared. A note in the trash writes no link rows: it keeps its mark, also
 * when it went there while its rows were being found, and its restore writes them
 * (`pendingNoteLinks`). Answers how many notes' rows it wrote.
 */
export async function catchUpPendingNoteLinks(adapter: DataAccess): Promise<number> {
  const marks = await adapter.select('SELECT key, value FROM meta WHERE key >= ? AND key < ?', [LINKS_PENDING, LINKS_PENDING_END]);
  let written = 0;
  for (const mark of marks) {
    const key = String(mark['key']);
    const id = key.slice(LINKS_PENDING.length);
    try {
      const rows = await adapter.select(`SELECT body, local_seq, is_deleted FROM entities WHERE ${NOTE_KEY}`, [id]);
      const note = rows[0];
      if (note !== undefined && note['is_deleted'] !== 0) continue;
      const body = note?.['body'];
      const localSeq = note?.['local_seq'];
      if (typeof body === 'string' && typeof localSeq === 'number' && (await catchUpNoteLinks(adapter, id, { content: body, localSeq }))) {
        written += 1;
        continue;
      }
      // Nothing written: the mark goes unless a save has set it anew meanwhile or the note went to
      // the trash meanwhile (the rows are then still to write, at its restore).
      await adapter.execute(
        `DELETE FROM meta WHERE key = ? AND value = ? AND NOT EXISTS (SELECT 1 FROM entities WHERE ${NOTE_KEY} AND is_deleted = 1)`,
        [key, mark['value'] ?? null, id],
      );
    } catch (err) {
      console.error(`${TAG}: the pending links of note ${id} were not written`, err);
    }
  }
  return written;
}

/** A note whose link rows are still to write, with its text as stored. */
export interface PendingNoteLinks {
  readonly id: string;
  readonly saved: SavedBody;
}

/**
 * The live notes among `ids` whose link rows are still to write (their text's mark is there),
 * with their text as stored: a note in the trash writes no link rows, so a note restored before
 * its rows were written (the program ended after its text, or it went to the trash while they
 * were on their way) has them to write now (`catchUpNoteLinks`). One statement whatever the
 * number of ids; the texts read are those of the marked notes only.
 */
export async function pendingNoteLinks(adapter: SqlStatements, ids: readonly string[]): Promise<PendingNoteLinks[]> {
  checkIds(ids);
  if (ids.length === 0) return [];
  const rows = await adapter.select(
    'SELECT e.id AS id, e.body AS body, e.local_seq AS local_seq FROM json_each(?) w ' +
      'JOIN meta m ON m.key = ? || w.value ' +
      "JOIN entities e ON e.id = w.value AND e.kind = 'note' AND e.is_deleted = 0",
    [idsParam(distinctIds(ids)), LINKS_PENDING],
  );
  const pending: PendingNoteLinks[] = [];
  for (const row of rows) {
    const id = row['id'];
    const body = row['body'];
    const localSeq = row['local_seq'];
    if (typeof id === 'string' && typeof body === 'string' && typeof localSeq === 'number')
      pending.push({ id, saved: { content: body, localSeq } });
  }
  return pending;
}

/**
 * Readies what the first save of a note needs, so that it does not happen while the user types:
 * the link scan's worker and code (`warmLinkTitleScan`), and the save's first statement, read in a
 * transaction rolled back at once. Writes nothing.
 */
export async function warmNoteContentUpdate(adapter: TransactionAccess, id: string): Promise<void> {
  checkId(id);
  await warmLinkTitleScan();
  const handle = await adapter.beginTransaction();
  try {
    await adapter.selectInTransaction(handle, `SELECT rowid, title FROM entities WHERE ${NOTE_KEY}`, [id]);
  } finally {
    await adapter.rollbackTransaction(handle);
  }
}

// --- flags ------------------------------------------------------------------------------------

interface FlagChange {
  readonly set?: SyncPayload;
  readonly trash: TrashMode;
}

const EMPTY_PAYLOAD: SyncPayload = { sql: '', params: [] };

async function changeFlags(adapter: TransactionAccess, deviceId: string, ids: readonly string[], change: FlagChange): Promise<ChangeSet> {
  checkIds(ids);
  const unique = distinctIds(ids);
  if (unique.length === 0) return {};
  const { changes } = await runInTransaction(adapter, async (tx) => {
    const changed = await writeSyncedRows(
      tx,
      deviceId,
      { table: 'entities', where: "kind = 'note'", params: [], ids: unique },
      { trash: change.trash, set: change.set ?? EMPTY_PAYLOAD },
    );
    if (changed.length > 0) tx.reportChange({ membership: changed });
    if (change.trash === 'restore') await adoptLinksOfRestored(tx, changed);
  });
  return changes;
}

const pinChange = (pinned: boolean): FlagChange => ({ set: pinPayload(pinned), trash: 'none' });
const archiveChange = (archived: boolean): FlagChange => ({ set: archivePayload(archived), trash: 'none' });
const TRASH_CHANGE: FlagChange = { trash: 'delete' };
const RESTORE_CHANGE: FlagChange = { trash: 'restore' };

/** Pins or unpins live notes (pinning takes a note out of the archive). */
export function setNotesPinned(adapter: TransactionAccess, deviceId: string, ids: readonly string[], pinned: boolean): Promise<ChangeSet> {
  return changeFlags(adapter, deviceId, ids, pinChange(pinned));
}

/** Archives or unarchives live notes (archiving unpins). */
export function setNotesArchived(
  adapter: TransactionAccess,
  deviceId: string,
  ids: readonly string[],
  archived: boolean,
): Promise<ChangeSet> {
  return changeFlags(adapter, deviceId, ids, archiveChange(archived));
}

/** Moves live notes to the trash. */
export function softDeleteNotes(adapter: TransactionAccess, deviceId: string, ids: readonly string[]): Promise<ChangeSet> {
  return changeFlags(adapter, deviceId, ids, TRASH_CHANGE);
}

/**
 * Brings trashed notes back; the unresolved links that carry their titles point at them again.
 * The link rows of a restored note still to write (`pendingNoteLinks`) follow, as a save's do.
 */
export function restoreNotes(adapter: TransactionAccess, deviceId: string, ids: readonly string[]): Promise<ChangeSet> {
  return changeFlags(adapter, deviceId, ids, RESTORE_CHANGE);
}

export function setNotePinned(adapter: TransactionAccess, deviceId: string, id: string, pinned: boolean): Promise<ChangeSet> {
  checkId(id);
  return setNotesPinned(adapter, deviceId, [id], pinned);
}

export function setNoteArchived(adapter: TransactionAccess, deviceId: string, id: string, archived: boolean): Promise<ChangeSet> {
  checkId(id);
  return setNotesArchived(adapter, deviceId, [id], archived);
}

export function softDeleteNote(adapter: TransactionAccess, deviceId: string, id: string): Promise<ChangeSet> {
  checkId(id);
  return softDeleteNotes(adapter, deviceId, [id]);
}

export function restoreNote(adapter: TransactionAccess, deviceId: string, id: string): Promise<ChangeSet> {
  checkId(id);
  return restoreNotes(adapter, deviceId, [id]);
}

/** Sets the colour of live notes; reports the changed ones as modified. */
export async function setNotesColor(
  adapter: TransactionAccess,
  deviceId: string,
  ids: readonly string[],
  color: ColorKey,
): Promise<ChangeSet> {
  checkIds(ids);
  checkColor(color);
  const unique = distinctIds(ids);
  if (unique.length === 0) return {};
  const { changes } = await runInTransaction(adapter, async (tx) => {
    const changed = await setEntitiesColor(tx, deviceId, 'note', unique, color);
    if (changed.length > 0) tx.reportChange({ modified: changed });
  });
  return changes;
}

// --- order and discard ------------------------------------------------------------------------

/**
 * Moves a pinned note between two pinned neighbours. Not reported: the caller re-reads the note
 * itself, and no change event is sent.
 */
export async function reorderPinnedNote(
  adapter: TransactionAccess,
  deviceId: string,
  id: string,
  beforeId: string | null,
  afterId: string | null,
): Promise<void> {
  checkId(id);
  await moveBetween(adapter, PINNED_NOTES_SCOPE, deviceId, id, beforeId, afterId);
}

/**
 * Deletes the note for good when it is still untouched and empty; answers whether it did. Its
 * tasks are detached and its tag rows deleted first: with foreign keys on, the delete itself would
 * already clear the tasks' parent, and the tasks change would go unreported.
 */
export async function discardEmptyNote(adapter: TransactionAccess, id: string): Promise<boolean> {
  checkId(id);
  const condition = untouchedEmptyNote();
  const { result } = await runInTransaction(adapter, async (tx) => {
    const candidate = await tx.select(`SELECT 1 FROM entities WHERE ${NOTE_KEY} AND ${condition}`, [id]);
    if (candidate.length === 0) return false;
    await detachTasksFromNotes(tx, [id]);
    await deleteLinksOfOwners(tx, ENTITY_TAGS, [id]);
    const deleted = await tx.execute(`DELETE FROM entities WHERE ${NOTE_KEY} AND ${condition}`, [id]);
    if (deleted.rowsAffected === 0) return false;
    tx.reportChange({ membership: [id], purged: [id] });
    return true;
  });
  return result;
}

// --- reads ------------------------------------------------------------------------------------

// A place's list is read page by page (notesPages.ts).

/** One note with its whole body, in any state, or null. */
export async function getNote(adapter: SqlStatements, id: string): Promise<NoteRecord | null> {
  checkId(id);
  const rows = await adapter.select(`SELECT ${NOTE_FULL_COLUMNS} FROM entities WHERE ${NOTE_KEY}`, [id]);
  const row = rows[0];
  return row === undefined ? null : toNoteRecord(row);
}

/** The notes of those ids in any state, conflict copies included, in the database's order. */
export async function getNotesByIds(adapter: SqlStatements, ids: readonly string[]): Promise<NoteRecord[]> {
  checkIds(ids);
  const records: NoteRecord[] = [];
  await forEachChunk(distinctIds(ids), async (chunk) => {
    // The ids lead: tested against the list instead, the planner may walk every note.
    const rows = await adapter.select(
      `SELECT ${NOTE_LIST_COLUMNS} FROM ${IDS_IN_PARAM} AS wanted CROSS JOIN entities ON entities.id = wanted.value WHERE entities.kind = 'note'`,
      [idsParam(chunk)],
    );
    for (const row of rows) records.push(toNoteRecord(row));
  });
  return records;
}

/** What a card shows of a note's body, with the change marks of the row it was read from. */
export interface NotePreview {
  readonly text: string;
  readonly updatedAt: number;
  readonly localSeq: number;
}

/** The previews of the notes of those ids, in one statement; ids of no note are left out. */
export async function listNotePreviews(adapter: SqlStatements, ids: readonly string[]): Promise<Map<string, NotePreview>> {
  checkIds(ids);
  const previews = new Map<string, NotePreview>();
  const wanted = distinctIds(ids);
  if (wanted.length === 0) return previews;
  // The ids lead (a screen of cards); tested against the list instead, every note would be walked.
  const rows = await adapter.select(
    `SELECT e.id AS id, e.updated_at AS updated_at, e.local_seq AS local_seq, ${NOTE_PREVIEW_COLUMN} ` +
      `FROM ${IDS_IN_PARAM} AS wanted CROSS JOIN entities e ON e.id = wanted.value WHERE e.kind = 'note'`,
    [idsParam(wanted)],
  );
  for (const row of rows) {
    const { id, updated_at: updatedAt, local_seq: localSeq, preview } = row;
    if (typeof id !== 'string') continue;
    previews.set(id, {
      text: typeof preview === 'string' ? preview : '',
      updatedAt: typeof updatedAt === 'number' ? updatedAt : 0,
      localSeq: typeof localSeq === 'number' ? localSeq : 0,
    });
  }
  return previews;
}

/** A card's note as it shows: its record (no text) and its preview. */
export interface NoteCardRead {
  readonly record: NoteRecord;
  readonly preview: NotePreview;
}

/** The records and previews of the notes of those ids, in one statement; ids of no note are left out. */
export async function readNoteCards(adapter: SqlStatements, ids: readonly string[]): Promise<NoteCardRead[]> {
  checkIds(ids);
  const cards: NoteCardRead[] = [];
  await forEachChunk(distinctIds(ids), async (chunk) => {
    // The ids lead (a screen of cards); tested against the list instead, every note would be walked.
    const rows = await adapter.select(
      `SELECT ${NOTE_LIST_COLUMNS}, ${NOTE_PREVIEW_COLUMN} FROM ${IDS_IN_PARAM} AS wanted ` +
        `CROSS JOIN entities ON entities.id = wanted.value WHERE entities.kind = 'note'`,
      [idsParam(chunk)],
    );
    for (const row of rows) {
      const record = toNoteRecord(row);
      const preview = row['preview'];
      cards.push({
        record,
        preview: { text: typeof preview === 'string' ? preview : '', updatedAt: record.updatedAt, localSeq: record.localSeq },
      });
    }
  });
  return cards;
}

/**
 * The notes of a place whose body is empty (or a single line feed) and that never changed: those of
 * them without a live tag are the place's untouched empty notes, left out of its lists.
 */
export async function emptyUnchangedNoteIds(adapter: SqlStatements, place: Place): Promise<string[]> {
  // The trash has no index of its empty notes (the candidates' index holds live and archived ones).
  const indexed = place !== 'trash' && (await hasIndex(adapter, EMPTY_UNCHANGED_INDEX));
  const from = indexed ? `entities INDEXED BY ${EMPTY_UNCHANGED_INDEX}` : 'entities';
  const rows = await adapter.select(
    `SELECT id FROM ${from} WHERE ${kindPredicate('note', { place })} AND created_at = updated_at AND body IN ('', char(10))`,
  );
  return rows.map((row) => row['id']).filter((id): id is string => typeof id === 'string');
}

/** Those of the ids that carry at least one live tag. */
export async function noteIdsWithLiveTags(adapter: SqlStatements, ids: readonly string[]): Promise<Set<string>> {
  checkIds(ids);
  const tagged = new Set<string>();
  await forEachChunk(distinctIds(ids), async (chunk) => {
    const rows = await adapter.select(
      `SELECT DISTINCT entity_id FROM entity_tags WHERE is_deleted = 0 AND entity_id IN (${placeholders(chunk.length)})`,
      chunk as SqlValue[],
    );
    for (const row of rows) {
      const id = row['entity_id'];
      if (typeof id === 'string') tagged.add(id);
    }
  });
  return tagged;
}

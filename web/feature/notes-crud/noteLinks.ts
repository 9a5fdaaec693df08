// Wiki links between notes. `note_links` holds, for every source note, each distinct link title of
// its body (in canonical form) and the note that title points at, or NULL while unresolved. The
// rows are derived data brought in step with the body at every save of the source: new titles are
// inserted, gone ones deleted, and the others left as they are unless their target changes. A link
// keeps the note it points at while that note is live, which preserves the user's choice among
// notes of the same title and keeps links through a rename of their target.

import type { SqlStatements } from '../../platform/adapter/types';
import { forEachChunk, IDS_IN_PARAM, idsParam, placeholders } from '../../domain/db/syncedRows';
import type { TransactionContext } from '../../domain/db/transaction';
import { canonicalLinkTitle } from '../../domain/markdown';

export interface Backlink {
  readonly sourceNoteId: string;
  readonly targetTitleRaw: string;
}

export interface LinkTarget {
  readonly targetTitleRaw: string;
  readonly targetNoteId: string;
}

export interface OutgoingLink {
  readonly sourceNoteId: string;
  readonly targetNoteId: string | null;
  readonly targetTitleRaw: string;
  readonly createdAt: number;
}

/**
 * The live note a title points at: among live notes (archived ones included) whose stored title
 * equals the text exactly, case included, the one changed last; on equal times the larger id.
 * `titleSql` is the SQL of the title; the index of live note titles answers it at once.
 */
const resolvedTargetSql = (titleSql: string) =>
  "(SELECT e.id FROM entities e WHERE e.kind = 'note' AND e.is_deleted = 0 " +
  `AND e.title = ${titleSql} ORDER BY e.updated_at DESC, e.id DESC LIMIT 1)`;

/** The live note a title points at (see `resolvedTargetSql`), or null. */
export async function resolveLinkTitle(tx: TransactionContext, title: string): Promise<string | null> {
  const rows = await tx.select(`SELECT ${resolvedTargetSql('?')} AS id`, [title]);
  const id = rows[0]?.['id'];
  return typeof id === 'string' ? id : null;
}

/**
 * Brings the source's link rows in step with the link titles of its body (`scanLinkTitles`): rows
 * of titles no longer in it are deleted, rows of new titles inserted in the titles' order, and a
 * kept title keeps its row, repointed only when its target changed. A title keeps its target while
 * that note is live; a title without a live target is resolved anew. A title held by more than one
 * row (written before one row per title was kept) has its rows written anew. Three statements
 * whatever the number of titles, which travel as one JSON array, so the page does no work between
 * them. Reports a links change when the titles or their targets differ from before.
 */
export async function syncNoteLinks(tx: TransactionContext, sourceNoteId: string, titles: readonly string[]): Promise<void> {
  const wanted = JSON.stringify(titles);
  const deleted = await tx.execute(
    'DELETE FROM note_links WHERE source_note_id = ?1 AND (target_title_raw NOT IN (SELECT value FROM json_each(?2)) ' +
      'OR target_title_raw IN (SELECT target_title_raw FROM note_links WHERE source_note_id = ?1 ' +
      'GROUP BY target_title_raw HAVING count(*) > 1))',
    [sourceNoteId, wanted],
  );
  const liveTarget = "EXISTS (SELECT 1 FROM entities n WHERE n.id = note_links.target_note_id AND n.kind = 'note' AND n.is_deleted = 0)";
  const resolved = resolvedTargetSql('note_links.target_title_raw');
  const repointed = await tx.execute(
    `UPDATE note_links SET target_note_id = ${resolved} WHERE source_note_id = ? AND NOT ${liveTarget} ` +
      `AND target_note_id IS NOT ${resolved}`,
    [sourceNoteId],
  );
  const inserted = await tx.execute(
    'INSERT INTO note_links (source_note_id, target_note_id, target_title_raw, created_at) ' +
      `SELECT ?1, ${resolvedTargetSql('w.value')}, w.value, ?3 FROM json_each(?2) w ` +
      'WHERE w.value NOT IN (SELECT target_title_raw FROM note_links WHERE source_note_id = ?1) ORDER BY w.key',
    [sourceNoteId, wanted, Date.now()],
  );
  if (deleted.rowsAffected > 0 || repointed.rowsAffected > 0 || inserted.rowsAffected > 0) tx.reportLinksChanged();
}

/** Points the source's link of that title at the chosen note. */
export async function pinLinkTarget(tx: TransactionContext, sourceNoteId: string, title: string, targetNoteId: string): Promise<void> {
  const canonical = canonicalLinkTitle(title);
  if (canonical === null) return;
  const result = await tx.execute(
    'UPDATE note_links SET target_note_id = ? WHERE source_note_id = ? AND target_title_raw = ? AND target_note_id IS NOT ?',
    [targetNoteId, sourceNoteId, canonical, targetNoteId],
  );
  if (result.rowsAffected > 0) tx.reportLinksChanged();
}

/** Points the unresolved links of that title at the note (after it was created or took the title). */
export async function adoptUnresolvedLinks(tx: TransactionContext, noteId: string, title: string | null): Promise<void> {
  if (title === null) return;
  const result = await tx.execute('UPDATE note_links SET target_note_id = ? WHERE target_note_id IS NULL AND target_title_raw = ?', [
    noteId,
    title,
  ]);
  if (result.rowsAffected > 0) tx.reportLinksChanged();
}

/**
 * Points the unresolved links that carry the title of a note just made live again (restored) at
 * the live note of that title, as a new note or a new title adopts them: a link written while the
 * note was in the trash found no note to point at. One statement whatever the number of notes.
 */
export async function adoptLinksOfRestored(tx: TransactionContext, noteIds: readonly string[]): Promise<void> {
  if (noteIds.length === 0) return;
  const result = await tx.execute(
    `UPDATE note_links SET target_note_id = ${resolvedTargetSql('note_links.target_title_raw')} ` +
      'WHERE target_note_id IS NULL AND target_title_raw IN (SELECT r.title FROM entities r ' +
      `WHERE r.id IN ${IDS_IN_PARAM} AND r.kind = 'note' AND r.is_deleted = 0 AND r.title IS NOT NULL)`,
    [idsParam(noteIds)],
  );
  if (result.rowsAffected > 0) tx.reportLinksChanged();
}

/** Makes the links to those notes unresolved (before the notes are deleted for good). */
export async function unlinkTargets(tx: TransactionContext, noteIds: readonly string[]): Promise<void> {
  let changed = false;
  await forEachChunk(noteIds, async (chunk) => {
    const result = await tx.execute(
      `UPDATE note_links SET target_note_id = NULL WHERE target_note_id IN (${placeholders(chunk.length)})`,
      chunk,
    );
    if (result.rowsAffected > 0) changed = true;
  });
  if (changed) tx.reportLinksChanged();
}

/** The links that point at the note, sources in the trash included, in the database's order. */
export async function listBacklinks(adapter: SqlStatements, noteId: string): Promise<Backlink[]> {
  const rows = await adapter.select('SELECT source_note_id, target_title_raw FROM note_links WHERE target_note_id = ?', [noteId]);
  const links: Backlink[] = [];
  for (const row of rows) {
    const source = row['source_note_id'];
    const title = row['target_title_raw'];
    if (typeof source === 'string' && typeof title === 'string') links.push({ sourceNoteId: source, targetTitleRaw: title });
  }
  return links;
}

/**
 * How many live notes link to the note: what `listBacklinks` answers counted by source, without the
 * rows (a note may be linked from thousands).
 */
export async function countBacklinks(adapter: SqlStatements, noteId: string): Promise<number> {
  const rows = await adapter.select(
    'SELECT count(DISTINCT nl.source_note_id) AS n FROM note_links nl ' +
      "JOIN entities s ON s.id = nl.source_note_id AND s.kind = 'note' AND s.is_deleted = 0 WHERE nl.target_note_id = ?",
    [noteId],
  );
  return Number(rows[0]?.['n'] ?? 0);
}

/**
 * How many entries the source's links make: each unresolved title, and each target once (as the
 * outgoing links list them), without the rows.
 */
export async function countOutgoingLinks(adapter: SqlStatements, sourceNoteId: string): Promise<number> {
  const rows = await adapter.select(
    'SELECT count(*) FILTER (WHERE target_note_id IS NULL) + count(DISTINCT target_note_id) AS n FROM note_links WHERE source_note_id = ?',
    [sourceNoteId],
  );
  return Number(rows[0]?.['n'] ?? 0);
}

/** The source's resolved links whose target is a live note. */
export async function listLinkTargets(adapter: SqlStatements, sourceNoteId: string): Promise<LinkTarget[]> {
  const rows = await adapter.select(
    'SELECT nl.target_title_raw, nl.target_note_id FROM note_links nl ' +
      "JOIN entities n ON n.id = nl.target_note_id AND n.kind = 'note' " +
      'WHERE nl.source_note_id = ? AND nl.target_note_id IS NOT NULL AND n.is_deleted = 0',
    [sourceNoteId],
  );
  const links: LinkTarget[] = [];
  for (const row of rows) {
    const title = row['target_title_raw'];
    const target = row['target_note_id'];
    if (typeof title === 'string' && typeof target === 'string') links.push({ targetTitleRaw: title, targetNoteId: target });
  }
  return links;
}

/** Every link row of the source, by title without regard to ASCII case. */
export async function listOutgoingLinks(adapter: SqlStatements, sourceNoteId: string): Promise<OutgoingLink[]> {
  const rows = await adapter.select(
    'SELECT source_note_id, target_note_id, target_title_raw, created_at FROM note_links WHERE source_note_id = ? ' +
      'ORDER BY target_title_raw COLLATE NOCASE',
    [sourceNoteId],
  );
  const links: OutgoingLink[] = [];
  for (const row of rows) {
    const source = row['source_note_id'];
    const title = row['target_title_raw'];
    if (typeof source !== 'string' || typeof title !== 'string') continue;
    const target = row['target_note_id'];
    const createdAt = row['created_at'];
    links.push({
      sourceNoteId: source,
      targetNoteId: typeof target === 'string' ? target : null,
      targetTitleRaw: title,
      createdAt: typeof createdAt === 'number' ? createdAt : 0,
    });
  }
  return links;
}

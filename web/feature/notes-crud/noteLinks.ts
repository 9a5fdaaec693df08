// Wiki links between notes. `note_links` holds, for every source note, each distinct link title of
// its body (in canonical form) and the note that title points at, or NULL while unresolved. The
// rows are derived data rebuilt at every save of the source; a link keeps the note it points at
// while that note is live, which preserves the user's choice among notes of the same title and
// keeps links through a rename of their target.

import type { SqlStatements } from '../../platform/adapter/types';
import { forEachChunk, placeholders } from '../../domain/db/syncedRows';
import type { TransactionContext } from '../../domain/db/transaction';
import { canonicalLinkTitle, extractWikiLinkTitles } from '../../domain/markdown';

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
 */
export async function resolveLinkTitle(tx: TransactionContext, title: string): Promise<string | null> {
  const rows = await tx.select(
    "SELECT id FROM entities WHERE kind = 'note' AND title = ? AND is_deleted = 0 ORDER BY updated_at DESC, id DESC LIMIT 1",
    [title],
  );
  const id = rows[0]?.['id'];
  return typeof id === 'string' ? id : null;
}

/** The distinct canonical link titles of a body, outside code, in order of first occurrence. */
export function linkTitlesOf(body: string): string[] {
  const titles: string[] = [];
  const seen = new Set<string>();
  for (const raw of extractWikiLinkTitles(body)) {
    if (raw.trim() === '') continue;
    const title = canonicalLinkTitle(raw);
    if (title === null || title === '' || seen.has(title)) continue;
    seen.add(title);
    titles.push(title);
  }
  return titles;
}

async function isLiveNote(tx: TransactionContext, id: string): Promise<boolean> {
  const rows = await tx.select("SELECT id FROM entities WHERE kind = 'note' AND id = ? AND is_deleted = 0 LIMIT 1", [id]);
  return rows.length > 0;
}

/** Rebuilds the source's link rows from its body; reports a links change when the links differ. */
export async function syncNoteLinks(tx: TransactionContext, sourceNoteId: string, body: string): Promise<void> {
  const previousRows = await tx.select('SELECT target_title_raw, target_note_id FROM note_links WHERE source_note_id = ?', [sourceNoteId]);
  const previous = new Map<string, string | null>();
  for (const row of previousRows) {
    const title = row['target_title_raw'];
    const target = row['target_note_id'];
    if (typeof title === 'string') previous.set(title, typeof target === 'string' ? target : null);
  }
  await tx.execute('DELETE FROM note_links WHERE source_note_id = ?', [sourceNoteId]);

  const titles = linkTitlesOf(body);
  if (titles.length === 0) {
    if (previous.size > 0) tx.reportLinksChanged();
    return;
  }

  const now = Date.now();
  const next = new Map<string, string | null>();
  for (const title of titles) {
    const kept = previous.get(title);
    const target = typeof kept === 'string' && (await isLiveNote(tx, kept)) ? kept : await resolveLinkTitle(tx, title);
    await tx.execute('INSERT INTO note_links (source_note_id, target_note_id, target_title_raw, created_at) VALUES (?, ?, ?, ?)', [
      sourceNoteId,
      target,
      title,
      now,
    ]);
    next.set(title, target);
  }

  let changed = next.size !== previous.size;
  for (const [title, target] of next) {
    if (changed) break;
    changed = !previous.has(title) || previous.get(title) !== target;
  }
  if (changed) tx.reportLinksChanged();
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

// Wiki links between notes. `note_links` holds, for every source note, each distinct link title of
// its body (in canonical form) and the note that title points at, or NULL while unresolved. The
// rows are derived data brought in step with the body at every save of the source: new titles are
// inserted, gone ones deleted, and the others left as they are unless their target changes. A link
// keeps the note it points at while that note is live, which preserves the user's choice among
// notes of the same title and keeps links through a rename of their target.

import type { SqlStatements } from '../../platform/adapter/types';
import { forEachChunk, placeholders } from '../../domain/db/syncedRows';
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
 * The live note each title points at: among live notes (archived ones included) whose stored
 * title equals the text exactly, case included, the one changed last; on equal times the larger
 * id. Titles that point at no note are absent from the answer.
 */
async function resolveLinkTitles(tx: TransactionContext, titles: readonly string[]): Promise<Map<string, string>> {
  const resolved = new Map<string, string>();
  await forEachChunk(titles, async (chunk) => {
    const rows = await tx.select(
      'SELECT title, id FROM (SELECT title, id, ROW_NUMBER() OVER (PARTITION BY title ORDER BY updated_at DESC, id DESC) AS newest ' +
        `FROM entities WHERE kind = 'note' AND is_deleted = 0 AND title IN (${placeholders(chunk.length)})) WHERE newest = 1`,
      chunk,
    );
    for (const row of rows) {
      const title = row['title'];
      const id = row['id'];
      if (typeof title === 'string' && typeof id === 'string') resolved.set(title, id);
    }
  });
  return resolved;
}

/** The live note a title points at (see `resolveLinkTitles`), or null. */
export async function resolveLinkTitle(tx: TransactionContext, title: string): Promise<string | null> {
  return (await resolveLinkTitles(tx, [title])).get(title) ?? null;
}

/** A link row of the source as it was before the save. */
interface StoredLink {
  readonly target: string | null;
  /** Whether the target is a live note. */
  readonly live: boolean;
}

/**
 * The source's link rows by title, with whether each target is live. A title held by more than
 * one row (written before one row per title was kept) is left out of the map and named in
 * `repeated`: its rows are written anew.
 */
async function storedLinks(
  tx: TransactionContext,
  sourceNoteId: string,
): Promise<{ links: Map<string, StoredLink>; repeated: Set<string> }> {
  const rows = await tx.select(
    'SELECT l.target_title_raw AS title, l.target_note_id AS target, ' +
      "EXISTS (SELECT 1 FROM entities n WHERE n.id = l.target_note_id AND n.kind = 'note' AND n.is_deleted = 0) AS live " +
      'FROM note_links l WHERE l.source_note_id = ?',
    [sourceNoteId],
  );
  const links = new Map<string, StoredLink>();
  const repeated = new Set<string>();
  for (const row of rows) {
    const title = row['title'];
    if (typeof title !== 'string') continue;
    if (links.has(title)) repeated.add(title);
    const target = row['target'];
    links.set(title, { target: typeof target === 'string' ? target : null, live: row['live'] === 1 });
  }
  for (const title of repeated) links.delete(title);
  return { links, repeated };
}

/** Rows of four values: at most this many per insert, so that one statement binds at most 500 values. */
const LINK_ROWS_PER_INSERT = 125;

async function insertLinks(
  tx: TransactionContext,
  sourceNoteId: string,
  links: readonly [string, string | null][],
  now: number,
): Promise<void> {
  for (let start = 0; start < links.length; start += LINK_ROWS_PER_INSERT) {
    const chunk = links.slice(start, start + LINK_ROWS_PER_INSERT);
    await tx.execute(
      `INSERT INTO note_links (source_note_id, target_note_id, target_title_raw, created_at) VALUES ${chunk.map(() => '(?, ?, ?, ?)').join(', ')}`,
      chunk.flatMap(([title, target]) => [sourceNoteId, target, title, now]),
    );
  }
}

/**
 * Brings the source's link rows in step with the link titles of its body (`scanLinkTitles`): rows
 * of titles no longer in it are deleted, rows of new titles inserted, and a kept title keeps its
 * row, repointed only when its target changed. A title keeps its target while that note is live; a
 * title without a live target is resolved anew. Reports a links change when the titles or their
 * targets differ from before.
 */
export async function syncNoteLinks(tx: TransactionContext, sourceNoteId: string, titles: readonly string[]): Promise<void> {
  const stored = await storedLinks(tx, sourceNoteId);
  const kept = (title: string): string | null => {
    const link = stored.links.get(title);
    return link !== undefined && link.target !== null && link.live ? link.target : null;
  };
  const resolved = await resolveLinkTitles(
    tx,
    titles.filter((title) => kept(title) === null),
  );

  const wanted = new Set(titles);
  const gone = [...stored.links.keys()].filter((title) => !wanted.has(title));
  await forEachChunk([...gone, ...stored.repeated], (chunk) =>
    tx.execute(`DELETE FROM note_links WHERE source_note_id = ? AND target_title_raw IN (${placeholders(chunk.length)})`, [
      sourceNoteId,
      ...chunk,
    ]),
  );

  const added: [string, string | null][] = [];
  // Rows written anew for a repeated title count as a change: the rows differ from before.
  let changed = gone.length > 0 || stored.repeated.size > 0;
  for (const title of titles) {
    const target = kept(title) ?? resolved.get(title) ?? null;
    const before = stored.links.get(title);
    if (before === undefined) {
      added.push([title, target]);
      changed = true;
    } else if (before.target !== target) {
      await tx.execute('UPDATE note_links SET target_note_id = ? WHERE source_note_id = ? AND target_title_raw = ?', [
        target,
        sourceNoteId,
        title,
      ]);
      changed = true;
    }
  }
  await insertLinks(tx, sourceNoteId, added, Date.now());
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

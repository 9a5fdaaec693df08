// What the editor asks about a note's wiki links: who links to it (and under which name), what it
// links to, and the live targets of its resolved links.

import { countBacklinks, countOutgoingLinks, listBacklinks, listLinkTargets, listOutgoingLinks } from '../../feature/notes-crud/noteLinks';
import type { StoreCore } from './core';
import { titleOfId } from './titles';
import type { BacklinkEntry, OutgoingLinkEntry } from './types';

const byLocale = (a: string, b: string) => a.localeCompare(b);

/**
 * The live notes linking to the note, by title. `linkedAs` is the note's current title when one
 * of the source's links uses it, else the source's link text that sorts first.
 */
export async function getBacklinks(core: StoreCore, id: string): Promise<BacklinkEntry[]> {
  const links = await listBacklinks(core.adapter, id);
  // The sources are known by their titles: a read of every title under way comes first (the pane
  // may be shown as soon as the count says there are backlinks, before the titles are in).
  if (core.titles.inFlight !== null) await core.titles.inFlight.catch(() => undefined);
  const currentTitle = titleOfId(core, id)?.title ?? null;
  const bySource = new Map<string, string[]>();
  for (const link of links) {
    const texts = bySource.get(link.sourceNoteId);
    if (texts === undefined) bySource.set(link.sourceNoteId, [link.targetTitleRaw]);
    else texts.push(link.targetTitleRaw);
  }
  const entries: BacklinkEntry[] = [];
  for (const [sourceId, texts] of bySource) {
    const source = titleOfId(core, sourceId);
    if (source === undefined) continue;
    const first = [...texts].sort(byLocale)[0] ?? '';
    const linkedAs = currentTitle !== null && texts.includes(currentTitle) ? currentTitle : first;
    entries.push({ ...source, linkedAs });
  }
  return entries.sort((a, b) => byLocale(a.title ?? '', b.title ?? ''));
}

/** How many live notes link to the note (the entries `getBacklinks` lists), read without them. */
export function getBacklinkCount(core: StoreCore, id: string): Promise<number> {
  return countBacklinks(core.adapter, id);
}

/** How many entries `getOutgoingLinks` lists, read without them. */
export function getOutgoingLinkCount(core: StoreCore, id: string): Promise<number> {
  return countOutgoingLinks(core.adapter, id);
}

/** The note's links in their order: unresolved titles, and each resolved target once. */
export async function getOutgoingLinks(core: StoreCore, id: string): Promise<OutgoingLinkEntry[]> {
  const links = await listOutgoingLinks(core.adapter, id);
  const seen = new Set<string>();
  const entries: OutgoingLinkEntry[] = [];
  for (const link of links) {
    if (link.targetNoteId === null) {
      entries.push({ kind: 'unresolved', targetTitleRaw: link.targetTitleRaw });
      continue;
    }
    if (seen.has(link.targetNoteId)) continue;
    seen.add(link.targetNoteId);
    const target = titleOfId(core, link.targetNoteId);
    entries.push({
      kind: 'resolved',
      noteId: link.targetNoteId,
      title: target === undefined ? link.targetTitleRaw : target.title,
      updatedAt: target === undefined ? null : target.updatedAt,
    });
  }
  return entries;
}

/** Link text to target note id, for the note's resolved links to live notes. */
export async function getLinkTargets(core: StoreCore, id: string): Promise<Map<string, string>> {
  const targets = await listLinkTargets(core.adapter, id);
  return new Map(targets.map((target) => [target.targetTitleRaw, target.targetNoteId] as const));
}

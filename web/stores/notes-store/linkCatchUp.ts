// A note's link rows after its text is saved. They are derived data, made from the saved text in a
// transaction of their own once the text is stored, so that however many links a note holds their
// work never holds its text back. One write of a note's links runs at a time; texts saved
// meanwhile wait as one, the newest. A write that fails is tried again a few times, then left to
// the note's next save (which writes the rows anew from its text).

import { catchUpNoteLinks, pendingNoteLinks, type SavedBody } from '../../feature/notes-crud/notesRepository';
import type { LinkCatchUp, StoreCore } from './core';

/** The waits before each new try of a failed write of a note's links. */
const LINK_RETRY_DELAYS_MS = [1000, 4000];

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

async function writeLinks(core: StoreCore, entry: LinkCatchUp, id: string, saved: SavedBody): Promise<void> {
  for (let attempt = 0; ; attempt += 1) {
    try {
      await catchUpNoteLinks(core.adapter, id, saved);
      return;
    } catch (err) {
      const delay = LINK_RETRY_DELAYS_MS[attempt];
      if (delay === undefined) {
        console.error(`[notesStore] the links of note ${id} were not written; its next save writes them`, err);
        return;
      }
      await wait(delay);
      // A newer saved text makes this one's links moot.
      if (entry.next !== null) return;
    }
  }
}

/** Brings the note's link rows in step with its text just saved; answers at once. */
export function catchUpLinks(core: StoreCore, id: string, saved: SavedBody): void {
  const running = core.linkCatchUps.get(id);
  if (running !== undefined) {
    running.next = saved;
    return;
  }
  let settle = () => {};
  const entry: LinkCatchUp = { next: saved, done: new Promise<void>((resolve) => (settle = resolve)) };
  core.linkCatchUps.set(id, entry);
  void (async () => {
    try {
      for (let saved = entry.next; saved !== null; saved = entry.next) {
        entry.next = null;
        await writeLinks(core, entry, id, saved);
      }
    } finally {
      core.linkCatchUps.delete(id);
      settle();
    }
  })();
}

/**
 * Brings the link rows of notes just restored in step with their texts, where they are still to
 * write: a note in the trash writes none (neither its save nor the start's catch-up), so a note
 * that went there before they were written has them written when it is live again. Answers once
 * the writes are started; a failed read is logged (the start writes the rows of the marked notes).
 */
export async function catchUpRestoredLinks(core: StoreCore, ids: readonly string[]): Promise<void> {
  if (ids.length === 0) return;
  try {
    for (const { id, saved } of await pendingNoteLinks(core.adapter, ids)) catchUpLinks(core, id, saved);
  } catch (err) {
    console.error('[notesStore] the link rows of the restored notes were not looked for; the next start writes them', err);
  }
}

/** Settles when the link rows of every note saved so far are written (or given up). */
export async function linkCatchUpsSettled(core: StoreCore): Promise<void> {
  while (core.linkCatchUps.size > 0) await Promise.all([...core.linkCatchUps.values()].map((entry) => entry.done));
}

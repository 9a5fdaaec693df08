// A note's link rows after its text is saved. They are derived data, made from the saved text in a
// transaction of their own once the text is stored, so that however many links a note holds their
// work never holds its text back. One write of a note's links runs at a time; texts saved
// meanwhile wait as one, the newest. A write that fails is tried again a few times, then left to
// the note's next save (which writes the rows anew from its text).

import { catchUpNoteLinks, type SavedBody } from '../../feature/notes-crud/notesRepository';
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

/** Settles when the link rows of every note saved so far are written (or given up). */
export async function linkCatchUpsSettled(core: StoreCore): Promise<void> {
  while (core.linkCatchUps.size > 0) await Promise.all([...core.linkCatchUps.values()].map((entry) => entry.done));
}

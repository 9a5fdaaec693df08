// A new note asked for while a write over many notes runs: it waits behind the bulk write in the
// page, never at the host past its wait for the write turn, and is created once the bulk ends.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { exists, testStore } from './testKit';

let host: SqlHost;

beforeAll(async () => {
  // A short wait for the write turn, so a request stuck behind the bulk write fails quickly.
  host = await startSqlHost({ acquireTimeoutMs: 300 });
});
afterAll(async () => {
  await host.stop();
});

/** The adapter, whose statements inside transactions wait at a gate while it is shut. */
function gated(base: PlatformAdapter) {
  let open: () => void = () => {};
  let gate: Promise<void> | null = null;
  let waiting = 0;
  const adapter = new Proxy(base, {
    get(target, key, receiver) {
      const value = Reflect.get(target, key, receiver) as unknown;
      if (typeof value !== 'function') return value;
      const call = (value as (...args: unknown[]) => unknown).bind(target);
      if (key !== 'executeInTransaction' && key !== 'selectInTransaction') return call;
      return async (...args: unknown[]) => {
        if (gate !== null) {
          waiting += 1;
          await gate;
        }
        return call(...args);
      };
    },
  });
  return {
    adapter,
    shut() {
      gate = new Promise((resolve) => (open = resolve));
    },
    open() {
      gate = null;
      open();
    },
    get waiting() {
      return waiting;
    },
  };
}

async function until(condition: () => boolean): Promise<void> {
  while (!condition()) await new Promise((resolve) => setTimeout(resolve, 5));
}

/** Begins a transaction from another window; answers whether the host refused it for a busy write turn. */
async function turnRefused(adapter: PlatformAdapter): Promise<boolean> {
  try {
    const id = await adapter.beginTransaction();
    await adapter.rollbackTransaction(id);
    return false;
  } catch (err) {
    return String(err).includes('pool timed out while waiting');
  }
}

type Store = ReturnType<typeof testStore>['store'];
type BulkWrite = (store: Store, ids: string[]) => Promise<unknown>;

const toTheTrash: BulkWrite = (store, ids) => store.softDeleteNotes(ids);

describe('a new note during a bulk write', () => {
  it.each<[string, BulkWrite, BulkWrite | null]>([
    ['gone to the trash', toTheTrash, null],
    ['been pinned', (store, ids) => store.setNotesPinned(ids, true), null],
    ['come back from the trash', (store, ids) => store.restoreNotes(ids), toTheTrash],
    ['been deleted for good', (store, ids) => store.permanentlyDeleteNotes(ids), toTheTrash],
  ])('is created once the notes have %s', async (_name, bulk, before) => {
    const gate = gated(host.adapter('main'));
    const { store } = testStore(gate.adapter);
    const a = await store.createNote({ content: 'A\n', contentType: 'text' });
    const b = await store.createNote({ content: 'B\n', contentType: 'text' });
    await before?.(store, [a.id, b.id]);

    gate.shut();
    const bulkDone = bulk(store, [a.id, b.id]);
    await until(() => gate.waiting > 0);
    const created = store.createNote({ content: '\n', contentType: 'text' });
    const outcome = created.then(
      (note) => ({ note }),
      (error: unknown) => ({ error }),
    );
    // Two requests for the write turn from another window, one after the other, are refused: a
    // new note that had asked the host for the turn before them would have been refused too.
    const probe = host.adapter('note-probe');
    expect(await turnRefused(probe)).toBe(true);
    expect(await turnRefused(probe)).toBe(true);

    gate.open();
    await bulkDone;
    const result = await outcome;
    expect(result).toHaveProperty('note');
    if ('note' in result) expect(await exists(host.adapter('main'), result.note.id)).toBe(true);
  });
});

// Helpers for the notes store's tests on the real host: adapters that fail on demand or record
// their statements, a store with quiet defaults, and direct reads of rows.

import type { PlatformAdapter } from '../../platform/adapter/types';
import { LIST_PAGE_SIZE } from '../../feature/notes-crud/notesPages';
import { recordStatements, type Statement } from '../../feature/notes-crud/testKit';
import { withSelect } from '../../test/withSelect';
import { createNotesStore } from './createNotesStore';
import type { NotesStore, NotesStoreOptions } from './types';

export const DEVICE = 'device-store-test';

export interface Switchable {
  readonly adapter: PlatformAdapter;
  /** While true, every transaction and every write fails with "disk I/O error (test)". */
  failWrites: boolean;
  /** While true, every read fails with "read failed (test)". */
  failReads: boolean;
}

/** The adapter, with writes and reads that fail while the switches are on. */
export function switchable(base: PlatformAdapter): Switchable {
  const state: Switchable = { adapter: base, failWrites: false, failReads: false };
  const writeCalls = new Set<PropertyKey>(['beginTransaction', 'execute']);
  const readCalls = new Set<PropertyKey>(['select']);
  const adapter = new Proxy(base, {
    get(target, key, receiver) {
      const value = Reflect.get(target, key, receiver) as unknown;
      if (typeof value !== 'function') return value;
      const call = (value as (...args: unknown[]) => unknown).bind(target);
      if (writeCalls.has(key))
        return (...args: unknown[]) => (state.failWrites ? Promise.reject(new Error('disk I/O error (test)')) : call(...args));
      if (readCalls.has(key))
        return (...args: unknown[]) => (state.failReads ? Promise.reject(new Error('read failed (test)')) : call(...args));
      return call;
    },
  });
  return Object.assign(state, { adapter });
}

/** One write of a note's text that reached its UPDATE: the text, and how its transaction ended. */
interface TextWrite {
  readonly text: string;
  outcome: 'open' | 'stored' | 'failed';
  /** The error its transaction answered, when it failed. */
  error: string | null;
}

/** Where a write of a note's text may be held: before its UPDATE is sent, or before its COMMIT. */
export type WriteStage = 'statement' | 'commit';

export interface FlakySaves {
  readonly adapter: PlatformAdapter;
  /** The next this many writes of a note's text fail at their COMMIT, as on a full disk. */
  failNext: number;
  /** The error those writes fail with (a full disk unless set). */
  failWith: string;
  /** Called before a write of a note's text sends its UPDATE or its COMMIT; the write waits for it. */
  before: ((stage: WriteStage, write: TextWrite) => Promise<void>) | null;
  /** Every write of a note's text, in the order they began. */
  readonly writes: TextWrite[];
  /** The most writes of a note's text that were open at once. */
  mostOpen: number;
}

export const DISK_FULL_TEST = 'error returned from database: (code: 13) database or disk is full (test)';

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

/**
 * The adapter, whose transactions that write a note's text (an UPDATE of its body) are followed:
 * the next `failNext` of them fail at their COMMIT (nothing stored; the runner rolls back), and
 * each may be held before its UPDATE or COMMIT.
 */
export function flakySaves(base: PlatformAdapter): FlakySaves {
  const open = new Map<number, TextWrite>();
  const state: FlakySaves = { adapter: base, failNext: 0, failWith: DISK_FULL_TEST, before: null, writes: [], mostOpen: 0 };
  // A write is open from its UPDATE until its COMMIT went through or its rollback answered.
  const end = (handle: number, outcome: 'stored' | 'failed', error: unknown = null) => {
    const write = open.get(handle);
    if (write === undefined || write.outcome !== 'open') return;
    write.outcome = outcome;
    write.error = error === null ? null : messageOf(error);
  };
  const adapter = new Proxy(base, {
    get(target, key, receiver) {
      const value = Reflect.get(target, key, receiver) as unknown;
      if (typeof value !== 'function') return value;
      const call = (value as (...args: unknown[]) => Promise<unknown>).bind(target);
      if (key === 'executeInTransaction') {
        return async (handle: number, sql: string, params?: unknown[]) => {
          if (!/^UPDATE entities SET body = \?/.test(sql)) return call(handle, sql, params);
          const write: TextWrite = { text: String(params?.[0]), outcome: 'open', error: null };
          state.writes.push(write);
          open.set(handle, write);
          state.mostOpen = Math.max(state.mostOpen, open.size);
          if (state.before !== null) await state.before('statement', write);
          try {
            return await call(handle, sql, params);
          } catch (err) {
            end(handle, 'failed', err);
            throw err;
          }
        };
      }
      if (key === 'commitTransaction') {
        return async (handle: number) => {
          const write = open.get(handle);
          if (write === undefined) return call(handle);
          if (state.before !== null) await state.before('commit', write);
          if (state.failNext > 0) {
            state.failNext -= 1;
            const error = new Error(state.failWith);
            end(handle, 'failed', error);
            throw error;
          }
          try {
            await call(handle);
          } catch (err) {
            end(handle, 'failed', err);
            throw err;
          }
          end(handle, 'stored');
          open.delete(handle);
        };
      }
      if (key === 'rollbackTransaction') {
        return async (handle: number) => {
          try {
            return await call(handle);
          } finally {
            end(handle, 'failed', 'rolled back');
            open.delete(handle);
          }
        };
      }
      return call;
    },
  });
  return Object.assign(state, { adapter });
}

// The statement recorder is the notes repository tests' own.
export { recordStatements as recording, type Statement };

/** A store whose failed saves are collected instead of shown. */
export function testStore(
  adapter: PlatformAdapter,
  options: NotesStoreOptions = {},
): { store: NotesStore; saveFailures: { noteId: string; message: string }[] } {
  const saveFailures: { noteId: string; message: string }[] = [];
  const store = createNotesStore(adapter, DEVICE, {
    assertInvariants: true,
    onSaveFailed: (noteId, error) => saveFailures.push({ noteId, message: error instanceof Error ? error.message : String(error) }),
    ...options,
  });
  return { store, saveFailures };
}

export async function bodyOf(adapter: PlatformAdapter, id: string): Promise<string | null> {
  const rows = await adapter.select('SELECT body FROM entities WHERE id = ?', [id]);
  const body = rows[0]?.['body'];
  return typeof body === 'string' ? body : null;
}

export async function exists(adapter: PlatformAdapter, id: string): Promise<boolean> {
  return (await adapter.select('SELECT 1 FROM entities WHERE id = ?', [id])).length > 0;
}

/** How many note-content writes (UPDATE of a note body) the statements hold. */
export function bodyWrites(statements: readonly Statement[]): Statement[] {
  return statements.filter((s) => /^UPDATE entities SET body = \?/.test(s.sql));
}

export interface Holdable {
  readonly adapter: PlatformAdapter;
  /** The next read waits until `release` (or fails with `fail`). */
  holdNextRead(): { release(): void; fail(error: Error): void };
}

/** The adapter, whose next read can be held back to finish after later ones. */
export function holdable(base: PlatformAdapter): Holdable {
  let held: Promise<void> | null = null;
  const adapter = new Proxy(base, {
    get(target, key, receiver) {
      const value = Reflect.get(target, key, receiver) as unknown;
      if (typeof value !== 'function') return value;
      const call = (value as (...args: unknown[]) => unknown).bind(target);
      if (key !== 'select') return call;
      return async (...args: unknown[]) => {
        const gate = held;
        held = null;
        const result = call(...args);
        // A held read may fail meanwhile (superseded by a newer one); its caller sees that after the hold.
        Promise.resolve(result).catch(() => undefined);
        if (gate !== null) await gate;
        return result;
      };
    },
  });
  return {
    adapter,
    holdNextRead() {
      let release!: () => void;
      let fail!: (error: Error) => void;
      held = new Promise<void>((resolve, reject) => {
        release = resolve;
        fail = reject;
      });
      return { release, fail };
    },
  };
}

/** The adapter, whose `focusWindowIfExists` answers true for the given labels and records every ask. */
export function withWindows(base: PlatformAdapter, existing: Set<string>): { adapter: PlatformAdapter; focused: string[] } {
  const focused: string[] = [];
  const adapter = new Proxy(base, {
    get(target, key, receiver) {
      const value = Reflect.get(target, key, receiver) as unknown;
      if (key === 'focusWindowIfExists') {
        return async (label: string) => {
          focused.push(label);
          return existing.has(label);
        };
      }
      return typeof value === 'function' ? (value as (...args: unknown[]) => unknown).bind(target) : value;
    },
  });
  return { adapter, focused };
}

/** A compact picture of the store's workspace: "g1[A *B P:B] g2[...]", active group first. */
export function layout(store: NotesStore, names: Record<string, string> = {}): string {
  const { workspace } = store.getState();
  const name = (ref: { kind: string; id: string }) => (ref.kind === 'drawing' ? 'd:' : '') + (names[ref.id] ?? ref.id);
  const groups = workspace.groups.map((g) => {
    const tabs = g.tabs.map((t) => (g.activeTabId && t.kind === g.activeTabId.kind && t.id === g.activeTabId.id ? `*${name(t)}` : name(t)));
    const preview = g.previewTabId === null ? '' : ` P:${name(g.previewTabId)}`;
    return `${g.id}[${tabs.join(' ')}${preview}]`;
  });
  return `${workspace.activeGroupId ?? '-'}: ${groups.join(' ')}`;
}

/**
 * The adapter whose whole-list pages, once held, wait until released: a database slower for the
 * whole list than for its first screen (and its count). `wholePages` counts the whole-list pages
 * asked for, held or not.
 */
export function holdingWholeList(base: PlatformAdapter) {
  let gate: Promise<void> | null = null;
  let open: () => void = () => undefined;
  const reads = { wholePages: 0 };
  const adapter = withSelect(base, async (call, sql, ...rest) => {
    const params = Array.isArray(rest[0]) ? (rest[0] as unknown[]) : [];
    if (sql.includes('page_part') && params.at(-1) === LIST_PAGE_SIZE) {
      reads.wholePages += 1;
      if (gate !== null) await gate;
    }
    return call(sql, ...rest);
  });
  return {
    adapter,
    reads,
    hold() {
      gate = new Promise<void>((resolve) => {
        open = () => {
          gate = null;
          resolve();
        };
      });
    },
    release: () => open(),
  };
}

// The page's transaction runner. Every write of the data layer runs inside one host transaction
// through `runInTransaction`; repository code reports what it changed on the `TransactionContext`,
// and after the commit the page's own listeners hear of it first, then the other windows through
// the change events ("notes-changed", "tags-changed", "tasks-changed", "entities-changed").
// Local sequence numbers for the rows a transaction writes come from the `meta` counter, read at
// most once and written back at most once per transaction.

import type { ExecuteResult, Row, SqlTransactions, SqlValue, TransactionAccess, TransactionHandle } from '../../platform/adapter/types';
import { appendAll } from '../lists';
import { sendChangeEvents } from './changeEvents';
import type { EntityKind } from './entityKind';
import { runPostCommitStep } from './postCommit';

type EntityChangeKind = 'modified' | 'membership' | 'purged';

export interface EntityChange {
  readonly kind: EntityKind;
  readonly id: string;
  readonly change: EntityChangeKind;
}

/** The summary of one committed transaction; each key is present only when it carries something. */
export interface ChangeSet {
  modified?: string[];
  membership?: string[];
  linksChanged?: true;
  purged?: string[];
}

/** What the page's own listeners receive: the `ChangeSet`, plus `tagsChanged` when tags were reported. */
export interface CommittedChanges extends ChangeSet {
  tagsChanged?: true;
}

export type CommittedChangesListener = (changes: CommittedChanges) => void;

export interface ChangeReport {
  readonly modified?: readonly string[];
  readonly membership?: readonly string[];
  readonly purged?: readonly string[];
}

const CHANGE_STRENGTH: Readonly<Record<EntityChangeKind, number>> = { modified: 0, membership: 1, purged: 2 };

const LOCAL_SEQ_READ = "SELECT value FROM meta WHERE key = 'local_seq_counter'";
const LOCAL_SEQ_WRITE = "INSERT OR REPLACE INTO meta (key, value) VALUES ('local_seq_counter', ?)";

/** One per transaction, made by the runner once the transaction has begun. */
export class TransactionContext {
  private readonly modified: string[] = [];
  private readonly membership: string[] = [];
  private readonly purged: string[] = [];
  private linksFlag = false;
  private tagsFlag = false;
  private tasksFlag = false;
  private readonly entities = new Map<string, EntityChange>();
  /** The last local sequence number handed out, or null before the first. */
  private localSeq: number | null = null;

  constructor(
    readonly adapter: SqlTransactions,
    readonly handle: TransactionHandle,
  ) {}

  execute(sql: string, params: readonly SqlValue[] = []): Promise<ExecuteResult> {
    return this.adapter.executeInTransaction(this.handle, sql, params);
  }

  select(sql: string, params: readonly SqlValue[] = []): Promise<Row[]> {
    return this.adapter.selectInTransaction(this.handle, sql, params);
  }

  /** The next local sequence number of this database; consecutive within the transaction. */
  async nextLocalSeq(): Promise<number> {
    if (this.localSeq === null) {
      const rows = await this.select(LOCAL_SEQ_READ);
      this.localSeq = parseCounter(rows[0]?.['value']);
    }
    this.localSeq += 1;
    return this.localSeq;
  }

  /**
   * The first of `count` consecutive local sequence numbers, as `count` calls of `nextLocalSeq`
   * would hand them out (a statement that writes many rows at once numbers them from it).
   */
  async nextLocalSeqs(count: number): Promise<number> {
    if (!Number.isSafeInteger(count) || count < 1) throw new Error(`nextLocalSeqs: count must be a positive whole number, got ${count}`);
    const first = await this.nextLocalSeq();
    this.localSeq = first + count - 1;
    return first;
  }

  /** Writes the last number handed out back to `meta`; nothing when none was taken. The runner's step. */
  async flushLocalSeqCounter(): Promise<void> {
    if (this.localSeq === null) return;
    await this.execute(LOCAL_SEQ_WRITE, [String(this.localSeq)]);
  }

  reportChange(report: ChangeReport): void {
    // A bulk action reports 100,000 ids and more.
    appendAll(this.modified, report.modified ?? []);
    appendAll(this.membership, report.membership ?? []);
    appendAll(this.purged, report.purged ?? []);
  }

  reportLinksChanged(): void {
    this.linksFlag = true;
  }

  reportTagsChanged(): void {
    this.tagsFlag = true;
  }

  reportTasksChanged(): void {
    this.tasksFlag = true;
  }

  /** Keeps the strongest change per kind and id ("modified" < "membership" < "purged"). */
  reportEntityChange(change: EntityChange): void {
    const key = `${change.kind}:${change.id}`;
    const known = this.entities.get(key);
    if (known === undefined) {
      this.entities.set(key, { kind: change.kind, id: change.id, change: change.change });
    } else if (CHANGE_STRENGTH[change.change] > CHANGE_STRENGTH[known.change]) {
      // Replacing the value keeps the key's place: the list stays in first-report order.
      this.entities.set(key, { kind: change.kind, id: change.id, change: change.change });
    }
  }

  get reportedChanges(): ChangeSet {
    const changes: ChangeSet = {};
    if (this.modified.length > 0) changes.modified = [...this.modified];
    if (this.membership.length > 0) changes.membership = [...this.membership];
    if (this.linksFlag) changes.linksChanged = true;
    if (this.purged.length > 0) changes.purged = [...this.purged];
    return changes;
  }

  get entityChanges(): EntityChange[] {
    return [...this.entities.values()];
  }

  get tagsChanged(): boolean {
    return this.tagsFlag;
  }

  get tasksChanged(): boolean {
    return this.tasksFlag;
  }
}

/** A text counter parsed as a base-10 integer; anything else counts as 0. */
function parseCounter(value: unknown): number {
  if (typeof value !== 'string') return 0;
  const n = Number.parseInt(value, 10);
  return Number.isSafeInteger(n) ? n : 0;
}

// --- listeners of this page -------------------------------------------------------------------

const listenersByAdapter = new WeakMap<TransactionAccess, Set<CommittedChangesListener>>();

/** Calls `listener` after every transaction committed through `adapter`; answers the remover. */
export function onCommittedChanges(adapter: TransactionAccess, listener: CommittedChangesListener): () => void {
  let listeners = listenersByAdapter.get(adapter);
  if (listeners === undefined) {
    listeners = new Set();
    listenersByAdapter.set(adapter, listeners);
  }
  // Each registration is its own, even for the same function.
  const entry: CommittedChangesListener = (changes) => listener(changes);
  listeners.add(entry);
  const owner = listeners;
  return () => {
    owner.delete(entry);
  };
}

// --- the runner -------------------------------------------------------------------------------

export interface TransactionOutcome<T> {
  readonly result: T;
  readonly changes: ChangeSet;
}

/**
 * Runs `work` inside one new transaction. Any failure before the commit is answered after a
 * rollback (the rollback's own failure wins); nothing after the commit fails the call.
 */
export async function runInTransaction<T>(
  adapter: TransactionAccess,
  work: (tx: TransactionContext) => Promise<T>,
): Promise<TransactionOutcome<T>> {
  const handle = await adapter.beginTransaction();
  const tx = new TransactionContext(adapter, handle);
  let result: T;
  try {
    result = await work(tx);
    await tx.flushLocalSeqCounter();
    await adapter.commitTransaction(handle);
  } catch (err) {
    // After a failed commit too: the rollback releases the host's record of the transaction.
    await adapter.rollbackTransaction(handle);
    throw err;
  }

  const changes = tx.reportedChanges;
  notifyListeners(adapter, tx.tagsChanged ? { ...changes, tagsChanged: true } : { ...changes });
  await sendChangeEvents(adapter, {
    changes,
    tagsChanged: tx.tagsChanged,
    tasksChanged: tx.tasksChanged,
    entityChanges: tx.entityChanges,
  });
  return { result, changes };
}

function notifyListeners(adapter: TransactionAccess, changes: CommittedChanges): void {
  const listeners = listenersByAdapter.get(adapter);
  if (listeners === undefined) return;
  for (const listener of [...listeners]) {
    try {
      listener(changes);
    } catch (err) {
      void runPostCommitStep('onCommittedChanges listener', () => {
        throw err;
      });
    }
  }
}

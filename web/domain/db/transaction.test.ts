import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { freshId, recordEvents } from '../../test/fixtures';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { onNotesChanged } from './changeEvents';
import { onCommittedChanges, runInTransaction, type CommittedChanges, type TransactionContext } from './transaction';

const EVENTS = ['notes-changed', 'tags-changed', 'tasks-changed', 'entities-changed'];

const host = setUpSqlHost();
let main: HostAdapter;

beforeAll(() => {
  main = host.adapter('main');
});

async function counter(adapter: PlatformAdapter = main): Promise<string | null> {
  const rows = await adapter.select("SELECT value FROM meta WHERE key = 'local_seq_counter'");
  const value = rows[0]?.['value'];
  return typeof value === 'string' ? value : null;
}

async function setCounter(value: string | null): Promise<void> {
  if (value === null) await main.execute("DELETE FROM meta WHERE key = 'local_seq_counter'");
  else await main.execute("INSERT OR REPLACE INTO meta (key, value) VALUES ('local_seq_counter', ?)", [value]);
}

async function insertTag(tx: TransactionContext, name: string): Promise<string> {
  const id = freshId('tag');
  const seq = await tx.nextLocalSeq();
  await tx.execute('INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq) VALUES (?, ?, 1, 1, ?, ?)', [
    id,
    name,
    'dev',
    seq,
  ]);
  return id;
}

describe('local sequence numbers', () => {
  it.each([
    { start: '41', expected: [42, 43, 44], after: '44' },
    { start: null, expected: [1, 2, 3], after: '3' },
    { start: 'not a number', expected: [1, 2, 3], after: '3' },
  ])('counter $start gives $expected and leaves $after', async ({ start, expected, after }) => {
    await setCounter(start);
    const { result } = await runInTransaction(main, async (tx) => {
      const ids = [await insertTag(tx, freshId('a')), await insertTag(tx, freshId('b')), await insertTag(tx, freshId('c'))];
      return ids;
    });
    const rows = await main.select(`SELECT local_seq FROM tags WHERE id IN (?, ?, ?) ORDER BY local_seq`, result);
    expect(rows.map((r) => r['local_seq'])).toEqual(expected);
    expect(await counter()).toBe(after);
  });

  it('a read-only transaction leaves meta untouched, tells listeners an empty set and sends nothing', async () => {
    await setCounter('7');
    const heard: CommittedChanges[] = [];
    const off = onCommittedChanges(main, (changes) => heard.push(changes));
    const sent = main.sentEvents.length;
    const { result, changes } = await runInTransaction(main, (tx) => tx.select('SELECT 1 AS one'));
    off();
    expect(result).toEqual([{ one: 1 }]);
    expect(changes).toEqual({});
    expect(heard).toEqual([{}]);
    expect(main.sentEvents.length).toBe(sent);
    expect(await counter()).toBe('7');
  });
});

describe('rollback', () => {
  beforeEach(async () => {
    await setCounter('100');
  });

  it('rolls back when the work fails and passes the same error on; nobody hears of it', async () => {
    const name = freshId('rolled');
    const boom = new Error('work failed');
    const listener = vi.fn();
    const off = onCommittedChanges(main, listener);
    const sent = main.sentEvents.length;
    await expect(
      runInTransaction(main, async (tx) => {
        await insertTag(tx, name);
        tx.reportChange({ membership: ['x'] });
        throw boom;
      }),
    ).rejects.toBe(boom);
    off();
    expect(await main.select('SELECT id FROM tags WHERE name = ?', [name])).toEqual([]);
    expect(await counter()).toBe('100');
    expect(listener).not.toHaveBeenCalled();
    expect(main.sentEvents.length).toBe(sent);
  });

  it('still rolls back after a failed commit and answers the commit error', async () => {
    // A deferred foreign-key violation fails at the commit.
    const rollback = vi.spyOn(main, 'rollbackTransaction');
    await expect(
      runInTransaction(main, async (tx) => {
        await tx.execute('PRAGMA defer_foreign_keys = ON');
        await tx.execute(
          "INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq) VALUES ('missing', 'missing', 1, 1, 'd', ?)",
          [await tx.nextLocalSeq()],
        );
      }),
    ).rejects.toThrow(/FOREIGN KEY constraint failed/);
    expect(rollback).toHaveBeenCalledTimes(1);
    rollback.mockRestore();
    expect(await counter()).toBe('100');
    // The connection is free again: the next transaction runs.
    await expect(runInTransaction(main, (tx) => insertTag(tx, freshId('after')))).resolves.toBeTruthy();
  });

  it('answers the rollback error when the rollback after a failed work fails too', async () => {
    const failing: PlatformAdapter = Object.create(main);
    const rollbackError = new Error('rollback failed');
    failing.rollbackTransaction = async (handle) => {
      await main.rollbackTransaction(handle);
      throw rollbackError;
    };
    const name = freshId('rollback-fails');
    await expect(
      runInTransaction(failing, async (tx) => {
        await insertTag(tx, name);
        throw new Error('work failed');
      }),
    ).rejects.toBe(rollbackError);
    expect(await main.select('SELECT id FROM tags WHERE name = ?', [name])).toEqual([]);
    expect(await counter()).toBe('100');
  });

  it('a failing begin reaches the caller unchanged without a rollback', async () => {
    const failing: PlatformAdapter = Object.create(main);
    const error = new Error('no begin');
    failing.beginTransaction = () => Promise.reject(error);
    const rollback = vi.spyOn(failing, 'rollbackTransaction');
    await expect(runInTransaction(failing, async () => 1)).rejects.toBe(error);
    expect(rollback).not.toHaveBeenCalled();
  });
});

describe('after the commit', () => {
  it('tells own listeners first, then sends the events in order to the other windows, each with the sender label', async () => {
    const note = host.adapter(`note-${freshId()}`);
    const order: string[] = [];
    const off = onCommittedChanges(main, (changes) => order.push(`listener ${JSON.stringify(changes)}`));
    const received = recordEvents(note, EVENTS);
    const ownEvents = recordEvents(main, EVENTS);
    for (const name of EVENTS) note.onEvent(name, () => order.push(`event ${name}`));

    const { changes } = await runInTransaction(main, async (tx) => {
      tx.reportChange({ membership: ['n1'] });
      tx.reportChange({ modified: ['n2'] });
      tx.reportChange({ modified: ['n1'] });
      tx.reportLinksChanged();
      tx.reportChange({ purged: ['d1'] });
      tx.reportTagsChanged();
      tx.reportTasksChanged();
      tx.reportEntityChange({ kind: 'drawing', id: 'd1', change: 'modified' });
      tx.reportEntityChange({ kind: 'drawing', id: 'd2', change: 'membership' });
      tx.reportEntityChange({ kind: 'drawing', id: 'd1', change: 'purged' });
      tx.reportEntityChange({ kind: 'drawing', id: 'd2', change: 'modified' });
    });
    off();

    expect(changes).toEqual({ modified: ['n2', 'n1'], membership: ['n1'], linksChanged: true, purged: ['d1'] });
    expect(Object.keys(changes)).toEqual(['modified', 'membership', 'linksChanged', 'purged']);
    expect(order[0]).toBe('listener {"modified":["n2","n1"],"membership":["n1"],"linksChanged":true,"purged":["d1"],"tagsChanged":true}');
    expect(order.slice(1)).toEqual(EVENTS.map((name) => `event ${name}`));
    expect(ownEvents).toEqual([]);
    expect(received).toEqual([
      {
        name: 'notes-changed',
        payload: { sourceWindowLabel: 'main', modified: ['n2', 'n1'], membership: ['n1'], linksChanged: true, purged: ['d1'] },
      },
      { name: 'tags-changed', payload: { sourceWindowLabel: 'main' } },
      { name: 'tasks-changed', payload: { sourceWindowLabel: 'main' } },
      {
        name: 'entities-changed',
        payload: {
          sourceWindowLabel: 'main',
          changes: [
            { kind: 'drawing', id: 'd1', change: 'purged' },
            { kind: 'drawing', id: 'd2', change: 'membership' },
          ],
        },
      },
    ]);
  });

  it.each([
    { report: (tx: TransactionContext) => tx.reportTasksChanged(), events: ['tasks-changed'], listener: {} },
    { report: (tx: TransactionContext) => tx.reportTagsChanged(), events: ['tags-changed'], listener: { tagsChanged: true } },
    { report: (tx: TransactionContext) => tx.reportLinksChanged(), events: ['notes-changed'], listener: { linksChanged: true } },
    {
      report: (tx: TransactionContext) => tx.reportEntityChange({ kind: 'drawing', id: 'x', change: 'modified' }),
      events: ['entities-changed'],
      listener: {},
    },
  ])('sends only the events of what was reported: $events', async ({ report, events, listener }) => {
    const heard: CommittedChanges[] = [];
    const off = onCommittedChanges(main, (changes) => heard.push(changes));
    const before = main.sentEvents.length;
    await runInTransaction(main, async (tx) => report(tx));
    off();
    expect(main.sentEvents.slice(before).map((e) => e.name)).toEqual(events);
    expect(heard).toEqual([listener]);
  });

  it('keeps going when a listener throws, the label lookup fails or a send fails', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const adapter: HostAdapter = Object.create(main);
    const labelFails = vi.spyOn(adapter, 'currentWindowLabel').mockImplementation(() => {
      throw new Error('no label');
    });
    const second = vi.fn();
    const offA = onCommittedChanges(adapter, () => {
      throw new Error('listener broke');
    });
    const offB = onCommittedChanges(adapter, second);
    const emit = vi.spyOn(adapter, 'emitEvent');
    await expect(runInTransaction(adapter, async (tx) => tx.reportTagsChanged())).resolves.toEqual({ result: undefined, changes: {} });
    expect(second).toHaveBeenCalledWith({ tagsChanged: true });
    expect(emit).not.toHaveBeenCalled();
    expect(errors.mock.calls.map((c) => c[0])).toEqual([
      'runInTransaction: post-commit step "onCommittedChanges listener" failed; the transaction is already committed and is NOT rolled back',
      'runInTransaction: post-commit step "currentWindowLabel" failed; the transaction is already committed and is NOT rolled back',
    ]);

    labelFails.mockRestore();
    errors.mockClear();
    emit.mockImplementation(async (name) => {
      if (name === 'notes-changed') throw new Error('send failed');
    });
    await runInTransaction(adapter, async (tx) => {
      tx.reportChange({ modified: ['a'] });
      tx.reportTagsChanged();
    });
    expect(emit.mock.calls.map((c) => c[0])).toEqual(['notes-changed', 'tags-changed']);
    expect(errors.mock.calls.map((c) => c[0])).toEqual([
      'runInTransaction: post-commit step "onCommittedChanges listener" failed; the transaction is already committed and is NOT rolled back',
      'runInTransaction: post-commit step "emit notes-changed" failed; the transaction is already committed and is NOT rolled back',
    ]);
    offA();
    offB();
    errors.mockRestore();
  });

  it('a window ignores its own change events and hears the others', async () => {
    const note = host.adapter(`note-${freshId()}`);
    const heardByMain: unknown[] = [];
    const heardByNote: unknown[] = [];
    const offMain = onNotesChanged(main, (p) => heardByMain.push(p));
    const offNote = onNotesChanged(note, (p) => heardByNote.push(p));
    await runInTransaction(main, async (tx) => tx.reportChange({ modified: ['m'] }));
    await runInTransaction(note, async (tx) => tx.reportChange({ membership: ['n'] }));
    offMain();
    offNote();
    expect(heardByMain).toEqual([{ sourceWindowLabel: note.label, membership: ['n'] }]);
    expect(heardByNote).toEqual([{ sourceWindowLabel: 'main', modified: ['m'] }]);
  });
});

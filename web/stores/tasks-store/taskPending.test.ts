// The delayed commit of done and delete clicks with a hand-moved clock.

import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  createTaskPending,
  flushAllTaskPending,
  flushRegisteredTaskPending,
  TASK_PENDING_DELAY_MS,
  TASK_PENDING_FLUSH_LIMIT_MS,
} from './taskPending';
import { ManualTimers } from './testKit';

const detaches: (() => void)[] = [];
afterEach(() => {
  for (const detach of detaches.splice(0)) detach();
  vi.restoreAllMocks();
});

function list() {
  const timers = new ManualTimers();
  const pending = createTaskPending(timers);
  detaches.push(pending.attach());
  const committed: string[] = [];
  const commit = (id: string) => async () => {
    committed.push(id);
  };
  return { timers, pending, committed, commit };
}

/** One turn of the event loop: every promise reaction already due has run (nothing here waits on I/O). */
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('delayed commit', () => {
  const cases = [
    { name: 'commits after the delay', clicks: 1, then: (t: ManualTimers) => t.advance(TASK_PENDING_DELAY_MS), committed: ['t1'] },
    { name: 'waits until the delay is over', clicks: 1, then: (t: ManualTimers) => t.advance(TASK_PENDING_DELAY_MS - 1), committed: [] },
    { name: 'a second click undoes the first', clicks: 2, then: (t: ManualTimers) => t.advance(TASK_PENDING_DELAY_MS), committed: [] },
  ];

  it.each(cases)('$name', async ({ clicks, then, committed: expected }) => {
    const { timers, pending, committed, commit } = list();
    for (let i = 0; i < clicks; i += 1) pending.begin('done', 't1', commit('t1'));
    then(timers);
    await settle();
    expect(committed).toEqual(expected);
  });

  it('cancelAll commits nothing; flushAll commits everything now', async () => {
    const a = list();
    a.pending.begin('done', 't1', a.commit('t1'));
    expect(a.pending.pending().get('t1')).toBe('done');
    a.pending.cancelAll();
    a.timers.advance(TASK_PENDING_DELAY_MS);
    a.pending.begin('delete', 't2', a.commit('t2'));
    a.pending.flushAll();
    await settle();
    expect(a.committed).toEqual(['t2']);
    expect(a.pending.pending().size).toBe(0);
  });

  it('flushAllTaskPending commits every list and waits for the commits', async () => {
    const a = list();
    const b = list();
    const slow: { finish?: () => void } = {};
    a.pending.begin('done', 't1', a.commit('t1'));
    b.pending.begin('delete', 't2', () => new Promise<void>((resolve) => (slow.finish = resolve)));
    let flushed = false;
    const flushing = flushAllTaskPending(new ManualTimers()).then(() => {
      flushed = true;
    });
    await vi.waitFor(() => expect(slow.finish).toBeDefined());
    await settle();
    expect(a.committed).toEqual(['t1']);
    expect(flushed).toBe(false);
    slow.finish!();
    await flushing;
  });

  it('flushAllTaskPending gives up after its limit and logs a failed commit', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const a = list();
    a.pending.begin('done', 'stuck', () => new Promise(() => {}));
    a.pending.begin('done', 'broken', () => Promise.reject(new Error('disk full')));
    const limit = new ManualTimers();
    const flushing = flushAllTaskPending(limit);
    await settle();
    limit.advance(TASK_PENDING_FLUSH_LIMIT_MS);
    await flushing;
    expect(error).toHaveBeenCalledWith('useTaskPending: commit failed:', expect.any(Error));
    expect(warn).toHaveBeenCalledWith(
      `flushAllTaskPending: 1 task commit(s) did not settle within ${TASK_PENDING_FLUSH_LIMIT_MS}ms — closing anyway`,
    );
  });
});

describe('the pending marks and the registry of flushes', () => {
  it('tell every subscription: the same listener twice is told twice and leaves one subscription at a time', () => {
    const { pending, commit } = list();
    let calls = 0;
    const listener = () => calls++;
    const leaveFirst = pending.subscribe(listener);
    const leaveSecond = pending.subscribe(listener);
    pending.begin('done', 't1', commit('t1'));
    expect(calls).toBe(2);
    leaveFirst();
    pending.begin('done', 't1', commit('t1'));
    expect(calls).toBe(3);
    leaveSecond();
    pending.begin('delete', 't2', commit('t2'));
    expect(calls).toBe(3);
  });

  it('a list commits what is pending as it leaves, and a flush of every list no longer reaches it', async () => {
    const timers = new ManualTimers();
    const pending = createTaskPending(timers);
    const committed: string[] = [];
    const commit = (id: string) => async () => {
      committed.push(id);
    };
    const leave = pending.attach();
    pending.begin('done', 't1', commit('t1'));
    leave();
    await settle();
    expect(committed).toEqual(['t1']);
    pending.begin('done', 't2', commit('t2'));
    flushRegisteredTaskPending();
    await settle();
    expect(committed).toEqual(['t1']);
    expect(pending.pending().get('t2')).toBe('done');
    pending.cancelAll();
  });
});

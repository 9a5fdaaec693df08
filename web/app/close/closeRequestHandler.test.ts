import { afterEach, describe, expect, it, vi } from 'vitest';
import { createTaskPending, flushAllTaskPending } from '../../stores/tasks-store';
import { ManualTimers } from '../../stores/tasks-store/testKit';
import { closeRequestHandler, type CloseCallbacks, type DirtyDrawingsDecision } from './closeRequestHandler';

afterEach(() => vi.restoreAllMocks());

/** A page whose callbacks record what ran, in order. */
function page(overrides: { mode?: 'exit' | 'hide'; decision?: DirtyDrawingsDecision; fail?: string[]; hide?: boolean } = {}) {
  const calls: string[] = [];
  const step = (name: string) => async () => {
    calls.push(name);
    if (overrides.fail?.includes(name)) throw new Error(`${name} failed`);
  };
  const callbacks: CloseCallbacks = {
    flushOpenNote: step('flush'),
    applyPendingActions: step('tasks'),
    closeOtherWindows: async (decision) => {
      calls.push(`others(${decision ?? 'none'})`);
      if (overrides.fail?.includes('others')) throw new Error('others failed');
    },
    onBeforeDestroy: step('beforeDestroy'),
    ...(overrides.mode ? { resolveCloseMode: () => overrides.mode! } : {}),
    ...(overrides.hide === false ? {} : { hideWindow: step('hide') }),
    destroyWindow: step('destroy'),
    ...(overrides.decision
      ? {
          confirmDirtyDrawings: async () => {
            calls.push('confirm');
            return overrides.decision!;
          },
          saveAllDirtyDrawings: step('saveAll'),
          discardAllDirtyDrawings: step('discardAll'),
        }
      : {}),
  };
  return { calls, handler: closeRequestHandler(callbacks) };
}

describe('closeRequestHandler', () => {
  it.each([
    { name: 'no mode: every close is an exit', options: {}, calls: ['flush', 'tasks', 'others(none)', 'beforeDestroy', 'destroy'] },
    { name: 'tray on: the window hides, other windows stay', options: { mode: 'hide' as const }, calls: ['flush', 'tasks', 'hide'] },
    {
      name: 'hide without a hide function destroys',
      options: { mode: 'hide' as const, hide: false },
      calls: ['flush', 'tasks', 'destroy'],
    },
    {
      name: 'tray off: the others close first',
      options: { mode: 'exit' as const },
      calls: ['flush', 'tasks', 'others(none)', 'beforeDestroy', 'destroy'],
    },
    {
      name: 'unsaved drawings, cancel: nothing else happens',
      options: { mode: 'exit' as const, decision: 'cancel' as const },
      calls: ['confirm'],
    },
    {
      name: 'unsaved drawings, save all',
      options: { mode: 'exit' as const, decision: 'save-all' as const },
      calls: ['confirm', 'saveAll', 'flush', 'tasks', 'others(save-all)', 'beforeDestroy', 'destroy'],
    },
    {
      name: 'unsaved drawings, save all fails: the app stays open',
      options: { mode: 'exit' as const, decision: 'save-all' as const, fail: ['saveAll'] },
      calls: ['confirm', 'saveAll'],
    },
    {
      name: 'unsaved drawings, discard all fails: the window still closes',
      options: { mode: 'exit' as const, decision: 'discard-all' as const, fail: ['discardAll'] },
      calls: ['confirm', 'discardAll', 'flush', 'tasks', 'others(discard-all)', 'beforeDestroy', 'destroy'],
    },
    {
      name: 'a hide asks nothing about drawings',
      options: { mode: 'hide' as const, decision: 'cancel' as const },
      calls: ['flush', 'tasks', 'hide'],
    },
    {
      name: 'failing task commits and other windows do not keep the window',
      options: { fail: ['tasks', 'others'] },
      calls: ['flush', 'tasks', 'others(none)', 'destroy'],
    },
  ])('$name', async ({ options, calls: expected }) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { calls, handler } = page(options);
    await handler();
    expect(calls).toEqual(expected);
  });

  it('keeps the window when the open note cannot be saved, and closes on the next request', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { calls, handler } = page({ fail: ['flush'] });
    await handler();
    expect(calls).toEqual(['flush']);
    expect(error.mock.calls[0]?.[0]).toMatch(/^closeRequestHandler: flushOpenNote failed \(the window stays open/);
    await handler();
    expect(calls).toEqual(['flush', 'flush', 'tasks', 'others(none)', 'beforeDestroy', 'destroy']);
  });

  it('handles one close at a time', async () => {
    let release: () => void = () => {};
    const calls: string[] = [];
    const handler = closeRequestHandler({
      flushOpenNote: () =>
        new Promise<void>((resolve) => {
          calls.push('flush');
          release = resolve;
        }),
      destroyWindow: async () => {
        calls.push('destroy');
      },
    });
    const first = handler();
    await handler();
    release();
    await first;
    expect(calls).toEqual(['flush', 'destroy']);
  });
});

describe('closing right after a done click', () => {
  it('commits the waiting click before the window goes', async () => {
    const pending = createTaskPending(new ManualTimers());
    const detach = pending.attach();
    const calls: string[] = [];
    const commit: { finish?: () => void } = {};
    pending.begin(
      'done',
      'task-1',
      () =>
        new Promise<void>((resolve) => {
          commit.finish = () => {
            calls.push('commit task-1');
            resolve();
          };
        }),
    );
    const handler = closeRequestHandler({
      flushOpenNote: async () => {},
      applyPendingActions: () => flushAllTaskPending(),
      destroyWindow: async () => {
        calls.push('destroy');
      },
    });
    const closing = handler();
    await vi.waitFor(() => expect(commit.finish).toBeDefined());
    // One turn of the event loop later the window still waits for the commit, however long it takes.
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(calls).toEqual([]);
    commit.finish!();
    await closing;
    detach();
    expect(calls).toEqual(['commit task-1', 'destroy']);
  });
});

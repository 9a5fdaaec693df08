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

  it('closes with a warning when a save fails but no text is left unstored', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { calls, handler } = page({ fail: ['flush'] });
    await handler();
    expect(calls).toEqual(['flush', 'tasks', 'others(none)', 'beforeDestroy', 'destroy']);
    expect(error.mock.calls[0]?.[0]).toMatch(/^closeRequestHandler: flushOpenNote failed \(window will still close\)/);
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

/**
 * A page whose notes store holds texts a full disk refused: a flush fails while any is unstored,
 * and each question is answered from `answers` in turn (an answer "stored" stores the texts first).
 */
function pageWithUnstoredText(options: { mode?: 'exit' | 'hide'; answers?: ('keep' | 'discard' | 'stored')[]; drawings?: boolean } = {}) {
  const calls: string[] = [];
  const unstored = new Set(['n1']);
  const answers = [...(options.answers ?? [])];
  const step = (name: string) => async () => void calls.push(name);
  const callbacks: CloseCallbacks = {
    flushOpenNote: async () => {
      calls.push('flush');
      if (unstored.size > 0) throw new Error('(code: 13) database or disk is full');
    },
    unstoredNoteIds: () => [...unstored],
    askAboutUnstoredText: async () => {
      const answer = answers.shift() ?? 'keep';
      calls.push(`ask→${answer}`);
      if (answer !== 'keep') unstored.clear();
      return answer;
    },
    showWindow: step('show'),
    applyPendingActions: step('tasks'),
    closeOtherWindows: step('others'),
    onBeforeDestroy: step('beforeDestroy'),
    resolveCloseMode: () => options.mode ?? 'exit',
    hideWindow: step('hide'),
    destroyWindow: step('destroy'),
    ...(options.drawings
      ? {
          confirmDirtyDrawings: async () => {
            calls.push('drawings?');
            return 'discard-all' as const;
          },
          discardAllDirtyDrawings: step('discardAll'),
        }
      : {}),
  };
  return { calls, unstored, handler: closeRequestHandler(callbacks) };
}

describe('closing over a text the disk refused', () => {
  const EXIT = ['tasks', 'others', 'beforeDestroy', 'destroy'];
  it.each([
    { name: 'keep: the window stays', options: { answers: ['keep' as const] }, calls: ['flush', 'show', 'ask→keep'] },
    {
      name: 'close and lose: the window goes',
      options: { answers: ['discard' as const] },
      calls: ['flush', 'show', 'ask→discard', 'flush', ...EXIT],
    },
    {
      name: 'stored while asked: the close goes on',
      options: { answers: ['stored' as const] },
      calls: ['flush', 'show', 'ask→stored', 'flush', ...EXIT],
    },
    { name: 'a hide keeps the text and asks nothing', options: { mode: 'hide' as const }, calls: ['flush', 'tasks', 'hide'] },
    {
      name: 'asked before the drawings: keeping discards no drawing',
      options: { answers: ['keep' as const], drawings: true },
      calls: ['flush', 'show', 'ask→keep'],
    },
    {
      name: 'asked before the drawings: losing the text goes on to them',
      options: { answers: ['discard' as const], drawings: true },
      calls: ['flush', 'show', 'ask→discard', 'flush', 'drawings?', 'discardAll', ...EXIT],
    },
  ])('$name', async ({ options, calls: expected }) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { calls, handler } = pageWithUnstoredText(options);
    await handler();
    expect(calls).toEqual(expected);
  });

  it('asks at every close: a second close is no consent', async () => {
    const { calls, handler } = pageWithUnstoredText({ answers: ['keep', 'keep'] });
    await handler();
    await handler();
    expect(calls).toEqual(['flush', 'show', 'ask→keep', 'flush', 'show', 'ask→keep']);
  });

  it('asks again after a run that was stored and a disk that filled once more', async () => {
    const { calls, unstored, handler } = pageWithUnstoredText({ answers: ['keep', 'keep'] });
    await handler();
    unstored.clear();
    unstored.add('n2');
    await handler();
    expect(calls).toEqual(['flush', 'show', 'ask→keep', 'flush', 'show', 'ask→keep']);
  });

  it('keeps the window when nobody can be asked', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const calls: string[] = [];
    const handler = closeRequestHandler({
      flushOpenNote: async () => {
        calls.push('flush');
        throw new Error('(code: 13) database or disk is full');
      },
      unstoredNoteIds: () => ['n1'],
      destroyWindow: async () => void calls.push('destroy'),
    });
    await handler();
    expect(calls).toEqual(['flush']);
  });
});

import { afterEach, describe, expect, it, vi } from 'vitest';
import { createTaskPending, flushAllTaskPending } from '../../stores/tasks-store';
import { ManualTimers } from '../../stores/tasks-store/testKit';
import { closeRequestHandler, type CloseCallbacks, type DirtyDrawingsDecision } from './closeRequestHandler';

afterEach(() => vi.restoreAllMocks());

/** A page whose callbacks record what ran, in order. */
function page(
  overrides: { mode?: 'exit' | 'hide'; decision?: DirtyDrawingsDecision; fail?: string[]; hide?: boolean; othersKept?: boolean } = {},
) {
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
      return !overrides.othersKept;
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
          prepareDiscardAllDirtyDrawings: async () => {
            await step('takeDiscards')();
            return step('discardAll');
          },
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
      name: 'unsaved drawings, discard all: let go once every other window went',
      options: { mode: 'exit' as const, decision: 'discard-all' as const },
      calls: ['confirm', 'flush', 'takeDiscards', 'tasks', 'others(discard-all)', 'discardAll', 'beforeDestroy', 'destroy'],
    },
    {
      name: 'unsaved drawings, discard all, another window kept: nothing is let go',
      options: { mode: 'exit' as const, decision: 'discard-all' as const, othersKept: true },
      calls: ['confirm', 'flush', 'takeDiscards', 'tasks', 'others(discard-all)'],
    },
    {
      name: 'unsaved drawings, discard all fails: the window still closes',
      options: { mode: 'exit' as const, decision: 'discard-all' as const, fail: ['discardAll'] },
      calls: ['confirm', 'flush', 'takeDiscards', 'tasks', 'others(discard-all)', 'discardAll', 'beforeDestroy', 'destroy'],
    },
    {
      name: 'unsaved drawings, taking the discards fails: the window still closes',
      options: { mode: 'exit' as const, decision: 'discard-all' as const, fail: ['takeDiscards'] },
      calls: ['confirm', 'flush', 'takeDiscards', 'tasks', 'others(discard-all)', 'beforeDestroy', 'destroy'],
    },
    {
      name: 'a hide asks nothing about drawings',
      options: { mode: 'hide' as const, decision: 'cancel' as const },
      calls: ['flush', 'tasks', 'hide'],
    },
    {
      name: 'failing task commits and other windows do not keep the window',
      options: { fail: ['tasks', 'others'] },
      calls: ['flush', 'tasks', 'others(none)', 'beforeDestroy', 'destroy'],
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

type TextAnswer = 'keep' | 'discard' | 'stored';

/**
 * A page whose notes store holds a text a full disk refused (`known`: before the close; otherwise
 * the close's own flush is refused): a flush fails while a text is unstored, the questions are
 * answered from `answers` in turn (an answer "stored" stores the text first), and a text the user
 * chose to lose is dropped only by `dropUnstoredTexts`.
 */
function pageWithUnstoredText(
  options: {
    mode?: 'exit' | 'hide';
    known?: boolean;
    answers?: TextAnswer[];
    drawings?: DirtyDrawingsDecision;
    saveFails?: boolean;
    /** Another window is kept at the user's word when the exit closes it. */
    othersKept?: boolean;
    /** A second text the first flush after a question finds refused. */
    refusedLater?: string;
  } = {},
) {
  const calls: string[] = [];
  const unstored = new Set(options.known === false ? [] : ['n1']);
  const answers = [...(options.answers ?? [])];
  const step = (name: string) => async () => void calls.push(name);
  const callbacks: CloseCallbacks = {
    flushOpenNote: async () => {
      calls.push('flush');
      if (options.known === false && !calls.includes('asked')) unstored.add('n1');
      if (options.refusedLater !== undefined && calls.filter((call) => call === 'asked').length === 1) unstored.add(options.refusedLater);
      if (unstored.size > 0) throw new Error('(code: 13) database or disk is full');
    },
    unstoredNoteIds: () => [...unstored],
    askAboutUnstoredText: async (ids) => {
      const answer = answers.shift() ?? 'keep';
      calls.push('asked', `text(${ids.join()})→${answer}`);
      if (answer === 'stored') unstored.clear();
      return answer;
    },
    dropUnstoredTexts: (ids) => {
      calls.push(`drop(${ids.join()})`);
      for (const id of ids) unstored.delete(id);
    },
    showWindow: step('show'),
    applyPendingActions: step('tasks'),
    closeOtherWindows: async () => {
      calls.push('others');
      return !options.othersKept;
    },
    onBeforeDestroy: step('beforeDestroy'),
    resolveCloseMode: () => options.mode ?? 'exit',
    hideWindow: step('hide'),
    destroyWindow: step('destroy'),
    ...(options.drawings
      ? {
          confirmDirtyDrawings: async () => {
            calls.push(`drawings→${options.drawings}`);
            return options.drawings!;
          },
          saveAllDirtyDrawings: async () => {
            calls.push('saveAll');
            if (options.saveFails) throw new Error('disk full');
          },
          prepareDiscardAllDirtyDrawings: async () => step('discardAll'),
        }
      : {}),
  };
  return { calls, unstored, handler: closeRequestHandler(callbacks) };
}

/** What a close came to: the questions in their order, and what was acted on. */
function outcomeOf(calls: readonly string[]) {
  return {
    questions: calls.filter((call) => call.startsWith('text') || call.startsWith('drawings')).map((call) => call.replace(/\(.*\)/, '')),
    textDropped: calls.some((call) => call.startsWith('drop')),
    drawingsDiscarded: calls.includes('discardAll'),
    closed: calls.includes('destroy'),
  };
}

describe('closing over a text the disk refused', () => {
  const EXIT = ['tasks', 'others', 'beforeDestroy', 'destroy'];
  it.each([
    { name: 'keep: the window stays', options: { answers: ['keep' as const] }, calls: ['flush', 'show', 'asked', 'text(n1)→keep'] },
    {
      name: 'close and lose: the text goes with the window',
      options: { answers: ['discard' as const] },
      calls: ['flush', 'show', 'asked', 'text(n1)→discard', 'flush', ...EXIT.slice(0, -1), 'drop(n1)', 'destroy'],
    },
    {
      name: 'stored while asked: the close goes on',
      options: { answers: ['stored' as const] },
      calls: ['flush', 'show', 'asked', 'text(n1)→stored', 'flush', ...EXIT],
    },
    { name: 'a hide keeps the text and asks nothing', options: { mode: 'hide' as const }, calls: ['flush', 'tasks', 'hide'] },
  ])('$name', async ({ options, calls: expected }) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { calls, handler } = pageWithUnstoredText(options);
    await handler();
    expect(calls).toEqual(expected);
  });

  // Every question of the close is asked before anything is acted on: a text the user chose to lose
  // is dropped, and drawings are discarded, only when every answer said to go on.
  const T = 'text→';
  const D = 'drawings→';
  it.each([
    // A text known not to be stored: its question first.
    { known: true, answers: ['keep'], drawings: 'discard-all', questions: [`${T}keep`], outcome: 'kept' },
    { known: true, answers: ['discard'], drawings: 'cancel', questions: [`${T}discard`, `${D}cancel`], outcome: 'kept' },
    { known: true, answers: ['discard'], drawings: 'discard-all', questions: [`${T}discard`, `${D}discard-all`], outcome: 'closed' },
    { known: true, answers: ['discard'], drawings: 'save-all', questions: [`${T}discard`, `${D}save-all`], outcome: 'closed' },
    {
      known: true,
      answers: ['discard'],
      drawings: 'save-all',
      saveFails: true,
      questions: [`${T}discard`, `${D}save-all`],
      outcome: 'kept',
    },
    { known: true, answers: ['stored'], drawings: 'cancel', questions: [`${T}stored`, `${D}cancel`], outcome: 'kept' },
    // A text the close's own flush finds refused: the drawings' question first.
    { known: false, answers: [], drawings: 'cancel', questions: [`${D}cancel`], outcome: 'kept' },
    { known: false, answers: ['keep'], drawings: 'discard-all', questions: [`${D}discard-all`, `${T}keep`], outcome: 'kept' },
    { known: false, answers: ['keep'], drawings: 'save-all', questions: [`${D}save-all`, `${T}keep`], outcome: 'kept' },
    { known: false, answers: ['discard'], drawings: 'discard-all', questions: [`${D}discard-all`, `${T}discard`], outcome: 'closed' },
    // Every question here answered to go on, then another window is kept at the user's word.
    {
      known: true,
      answers: ['discard'],
      drawings: 'discard-all',
      othersKept: true,
      questions: [`${T}discard`, `${D}discard-all`],
      outcome: 'kept',
    },
    {
      known: false,
      answers: ['discard'],
      drawings: 'discard-all',
      othersKept: true,
      questions: [`${D}discard-all`, `${T}discard`],
      outcome: 'kept',
    },
  ] as const)('text known: $known, answers $questions: $outcome', async ({ known, answers, drawings, questions, outcome, ...rest }) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { calls, handler } = pageWithUnstoredText({
      known,
      answers: [...answers],
      drawings,
      saveFails: 'saveFails' in rest,
      othersKept: 'othersKept' in rest,
    });
    await handler();
    const closed = outcome === 'closed';
    expect(outcomeOf(calls)).toEqual({
      questions,
      textDropped: closed && answers.includes('discard' as never),
      drawingsDiscarded: closed && drawings === 'discard-all',
      closed,
    });
  });

  it('a close cancelled after "close and lose" is no consent for the next one', async () => {
    const { calls, handler } = pageWithUnstoredText({ answers: ['discard', 'keep'], drawings: 'cancel' });
    await handler();
    await handler();
    expect(outcomeOf(calls)).toEqual({
      questions: ['text→discard', 'drawings→cancel', 'text→keep'],
      textDropped: false,
      drawingsDiscarded: false,
      closed: false,
    });
  });

  it('asks at every close: a second close is no consent', async () => {
    const { calls, handler } = pageWithUnstoredText({ answers: ['keep', 'keep'] });
    await handler();
    await handler();
    expect(calls).toEqual(['flush', 'show', 'asked', 'text(n1)→keep', 'flush', 'show', 'asked', 'text(n1)→keep']);
  });

  it('asks again after a run that was stored and a disk that filled once more', async () => {
    const { calls, unstored, handler } = pageWithUnstoredText({ answers: ['keep', 'keep'] });
    await handler();
    unstored.clear();
    unstored.add('n2');
    await handler();
    expect(calls).toEqual(['flush', 'show', 'asked', 'text(n1)→keep', 'flush', 'show', 'asked', 'text(n2)→keep']);
  });

  it('asks about a text refused after the user chose to lose another, and drops both only as the window goes', async () => {
    const { calls, handler } = pageWithUnstoredText({ answers: ['discard', 'discard'], refusedLater: 'n2' });
    await handler();
    expect(calls.filter((call) => /^(text|drop|destroy)/.test(call))).toEqual([
      'text(n1)→discard',
      'text(n2)→discard',
      'drop(n1,n2)',
      'destroy',
    ]);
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

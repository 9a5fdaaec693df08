import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DrawingNotWritableError, editorDraftFromSaved, addDraftAnnotation, type SaveDraftInput } from '../drawings/drafts';
import { annotation, rect } from '../drawings/drafts/testDrafts';
import type { Drawing } from '../drawings/records';
import { runSaveAttempt, type SaveAttemptDeps } from './saveAttempt';
import { DrawingSaveRunner, drainDrawingSaveTails } from './saveRunner';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function deferred() {
  let resolve!: () => void;
  const promise = new Promise<void>((r) => (resolve = r));
  return { promise, resolve };
}

describe('DrawingSaveRunner', () => {
  it('runs saves one after another and tails on their own chain', async () => {
    const order: string[] = [];
    const firstTail = deferred();
    let n = 0;
    const runner = new DrawingSaveRunner(async () => {
      const k = ++n;
      order.push(`save${k}`);
      return {
        answer: { kind: 'saved' },
        tail: async () => {
          order.push(`tail${k}-start`);
          if (k === 1) await firstTail.promise;
          order.push(`tail${k}-end`);
        },
      };
    });
    const a = runner.save();
    const b = runner.save();
    await expect(a).resolves.toEqual({ kind: 'saved' });
    await expect(b).resolves.toEqual({ kind: 'saved' });
    await vi.advanceTimersByTimeAsync(0);
    expect(order).toEqual(['save1', 'tail1-start', 'save2']);
    firstTail.resolve();
    await runner.settled();
    expect(order).toEqual(['save1', 'tail1-start', 'save2', 'tail1-end', 'tail2-start', 'tail2-end']);
  });

  it('logs a failed tail and keeps the next one running', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const tails = [
      async () => {
        throw new Error('thumbnail: decode failed');
      },
      vi.fn(async () => {}),
    ];
    let i = 0;
    const runner = new DrawingSaveRunner(async () => ({ answer: { kind: 'saved' }, tail: tails[i++]! }));
    await runner.save();
    await runner.save();
    await runner.settled();
    expect(log).toHaveBeenCalledWith('[drawing-panel] post-save tail failed (the drawing itself is saved)', expect.any(Error));
    expect(tails[1]).toHaveBeenCalled();
  });

  it('drains the page tails, but gives up on a stalled one after 3000 ms', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const stalled = deferred();
    const runner = new DrawingSaveRunner(async () => ({ answer: { kind: 'saved' }, tail: () => stalled.promise }));
    await runner.save();
    let drained = false;
    void drainDrawingSaveTails().then(() => (drained = true));
    await vi.advanceTimersByTimeAsync(2999);
    expect(drained).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(drained).toBe(true);
    expect(warn).toHaveBeenCalledWith(
      'drawingSaveRunner: drainDrawingSaveTails timed out after 3000ms (a stalled tail must not trap the exit)',
    );
    stalled.resolve();
    await runner.settled();
    await expect(drainDrawingSaveTails()).resolves.toBeUndefined();
  });
});

const row = (extra: Partial<Drawing> = {}): Drawing => ({
  id: 'd-1',
  title: 'Drawing',
  hasBackdrop: false,
  background: 'default',
  color: 'default',
  origin: 'capture',
  width: 400,
  height: 300,
  scaleJson: null,
  noteId: null,
  isPinned: false,
  isArchived: false,
  isDeleted: false,
  createdAt: 1,
  updatedAt: 1,
  deletedAt: null,
  deviceId: 'dev',
  localSeq: 1,
  isConflictCopy: false,
  conflictOfDrawingId: null,
  position: 0,
  ...extra,
});

function attemptDeps(overrides: Partial<SaveAttemptDeps> & { baseRow?: Drawing; withBackdrop?: boolean } = {}) {
  const baseRow = overrides.baseRow ?? row();
  const saved = [annotation('a1', rect(1, 1, 10, 10))];
  let draft = addDraftAnnotation(editorDraftFromSaved(baseRow, saved, 'dev'), 'a2', {
    type: 'rect',
    geometry: rect(20, 20, 5, 5),
    style: saved[0]!.style,
    z: 1,
  });
  if (overrides.withBackdrop === true) draft = { ...draft, hasBackdrop: true };
  const deps: SaveAttemptDeps = {
    take: () => ({ draft, baselineRow: baseRow, baselineAnnotations: saved, backdropFilePresent: false }),
    probeBackdrop: vi.fn(async () => 'present' as const),
    setBackdropFilePresent: vi.fn(),
    saveDraft: vi.fn(async (input: SaveDraftInput) => ({ row: input.baseRow, annotations: [...input.draft.annotations] })),
    onSaved: vi.fn(),
    reportFailure: vi.fn(),
    backdropUnknownMessage: 'The backdrop is unavailable',
    tail: async () => {},
    ...overrides,
  };
  return deps;
}

describe('a save attempt', () => {
  it('writes the difference and hands back the tail', async () => {
    const deps = attemptDeps();
    const result = await runSaveAttempt(deps);
    expect(result.answer).toEqual({ kind: 'saved' });
    expect(result.tail).toBe(deps.tail);
    expect(deps.onSaved).toHaveBeenCalledOnce();
    expect(deps.probeBackdrop).not.toHaveBeenCalled();
  });

  it('answers saved without writing when nothing changed or no draft exists', async () => {
    const unchanged = attemptDeps({ take: () => null });
    expect(await runSaveAttempt(unchanged)).toEqual({ answer: { kind: 'saved' } });
    expect(unchanged.saveDraft).not.toHaveBeenCalled();
  });

  it.each([
    ['trashed', new DrawingNotWritableError('d-1', 'trashed'), { kind: 'skipped', reason: 'trashed' }, false],
    ['missing', new DrawingNotWritableError('d-1', 'missing'), { kind: 'skipped', reason: 'missing' }, false],
    ['a database error', new Error('insert: database is locked'), { kind: 'failed' }, true],
  ] as const)('answers a refusal (%s)', async (_name, error, answer, reported) => {
    const deps = attemptDeps({ saveDraft: vi.fn(async () => Promise.reject(error)) });
    const result = await runSaveAttempt(deps);
    expect(result).toEqual({ answer });
    expect(vi.mocked(deps.reportFailure).mock.calls.length).toBe(reported ? 1 : 0);
    expect(deps.onSaved).not.toHaveBeenCalled();
  });

  it.each([
    ['present', true, 'saved'],
    ['absent', false, 'saved'],
    ['unknown', null, 'failed'],
  ] as const)('probes a backdrop the draft brings back (%s)', async (probe, presentAtSave, answer) => {
    const deps = attemptDeps({ withBackdrop: true, probeBackdrop: vi.fn(async () => probe) });
    const result = await runSaveAttempt(deps);
    expect(result.answer.kind).toBe(answer);
    if (presentAtSave === null) {
      expect(deps.saveDraft).not.toHaveBeenCalled();
      expect(vi.mocked(deps.reportFailure).mock.calls[0]?.[0]).toMatchObject({ message: 'The backdrop is unavailable' });
    } else {
      expect(vi.mocked(deps.saveDraft).mock.calls[0]?.[0].backdropFilePresent).toBe(presentAtSave);
    }
    expect(vi.mocked(deps.setBackdropFilePresent).mock.calls).toEqual(probe === 'absent' ? [[false]] : []);
  });
});

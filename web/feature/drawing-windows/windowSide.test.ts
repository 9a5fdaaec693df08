import { describe, expect, it, vi } from 'vitest';
import { closeGoneDrawingWindow } from './closeGoneDrawingWindow';
import { createResolvedFlag, type DrawingReleaseKind, type WindowSaveRegistry } from './ports';
import {
  DRAWING_DISCARD_REQUEST_EVENT,
  DRAWING_DISCARD_RESULT_EVENT,
  DRAWING_EXIT_RESOLVED_EVENT,
  DRAWING_PARK_REQUEST_EVENT,
  DRAWING_PARK_RESULT_EVENT,
  DRAWING_SAVE_REQUEST_EVENT,
  DRAWING_SAVE_RESULT_EVENT,
  DRAWING_WINDOW_STATE_EVENT,
} from './protocolEvents';
import { startStatePublisher } from './statePublisher';
import { createFakeBus } from './testBus';
import { drawingWindowCloseConfirmation } from './windowClose';
import { answerWindowRequests } from './windowRequests';

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

function fakeRegistry(overrides: Partial<WindowSaveRegistry> = {}) {
  const releases: DrawingReleaseKind[] = [];
  const registry: WindowSaveRegistry = {
    saveAll: vi.fn(async () => ({ skipped: [] })),
    release: vi.fn(async (_id: string, kind: DrawingReleaseKind) => {
      releases.push(kind);
      return { dirty: true, mode: 'edit' as const, undoLost: false };
    }),
    unsaveableReason: () => null,
    ...overrides,
  };
  return { registry, releases };
}

describe('a drawing window answering the main window', () => {
  it.each([
    ['saved', async () => ({ skipped: [] }), 'saved'],
    ['skipped', async () => ({ skipped: ['d1'] }), 'skipped'],
    [
      'failed',
      async () => {
        throw new Error('disk full');
      },
      'failed',
    ],
  ])('answers a save request: %s', async (_name, saveAll, outcome) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const bus = createFakeBus();
    const { registry } = fakeRegistry({ saveAll: vi.fn(saveAll) });
    answerWindowRequests({ bus, drawingId: 'd1', registry, resolved: createResolvedFlag() });
    await bus.emit(DRAWING_SAVE_REQUEST_EVENT, { requestId: 'r1', drawingIds: ['d0', 'd1'] });
    await flush();
    expect(registry.saveAll).toHaveBeenCalledWith(['d1']);
    expect(bus.sent.filter((s) => s.name === DRAWING_SAVE_RESULT_EVENT).map((s) => s.payload)).toEqual([
      { requestId: 'r1', drawingId: 'd1', outcome },
    ]);
    vi.restoreAllMocks();
  });

  it('ignores requests for other drawings and ids that are no file names', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const bus = createFakeBus();
    const { registry, releases } = fakeRegistry();
    const resolved = createResolvedFlag();
    answerWindowRequests({ bus, drawingId: 'd1', registry, resolved });
    await bus.emit(DRAWING_DISCARD_REQUEST_EVENT, { requestId: 'r', drawingIds: ['d2', '../d1', 'd1/..'] });
    await bus.emit(DRAWING_SAVE_REQUEST_EVENT, { requestId: 'r', drawingIds: 'd1' });
    await flush();
    expect(releases).toEqual([]);
    expect(registry.saveAll).not.toHaveBeenCalled();
    expect(resolved.isSet()).toBe(false);
    vi.restoreAllMocks();
  });

  it.each([
    [DRAWING_DISCARD_REQUEST_EVENT, DRAWING_DISCARD_RESULT_EVENT, 'discard-any'],
    [DRAWING_PARK_REQUEST_EVENT, DRAWING_PARK_RESULT_EVENT, 'park'],
  ])('on %s it turns resolved, releases and answers', async (request, result, kind) => {
    const bus = createFakeBus();
    const { registry, releases } = fakeRegistry();
    const resolved = createResolvedFlag();
    answerWindowRequests({ bus, drawingId: 'd1', registry, resolved });
    await bus.emit(request, { requestId: 'r9', drawingIds: ['d1'] });
    await flush();
    expect(resolved.isSet()).toBe(true);
    expect(releases).toEqual([kind]);
    expect(bus.sent.find((s) => s.name === result)?.payload).toEqual({ requestId: 'r9', drawingId: 'd1' });
  });

  it('answers a park even when the panel refuses, quietly when there is no file layer', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const bus = createFakeBus();
    const refusal = Object.assign(new Error('refused'), { outcome: 'no-file-layer' });
    const { registry } = fakeRegistry({ release: vi.fn(async () => Promise.reject(refusal)) });
    answerWindowRequests({ bus, drawingId: 'd1', registry, resolved: createResolvedFlag() });
    await bus.emit(DRAWING_PARK_REQUEST_EVENT, { requestId: 'r', drawingIds: ['d1'] });
    await flush();
    expect(bus.sent.some((s) => s.name === DRAWING_PARK_RESULT_EVENT)).toBe(true);
    expect(error).not.toHaveBeenCalled();
    error.mockRestore();
  });

  it('turns resolved on the exit resolution', async () => {
    const bus = createFakeBus();
    const resolved = createResolvedFlag();
    answerWindowRequests({ bus, drawingId: 'd1', registry: fakeRegistry().registry, resolved });
    await bus.emit(DRAWING_EXIT_RESOLVED_EVENT, {});
    expect(resolved.isSet()).toBe(true);
  });
});

describe('publishing the window state', () => {
  it('sends only when the state changes, and nothing unsaved once resolved', async () => {
    const bus = createFakeBus();
    const resolved = createResolvedFlag();
    const world = { dirty: false, title: 'Plan', unsaveable: null as 'trashed' | null };
    let changed: () => void = () => {};
    startStatePublisher({
      bus,
      drawingId: 'd1',
      resolved,
      isDirty: () => world.dirty,
      title: () => world.title,
      unsaveableReason: () => world.unsaveable,
      subscribe: (listener) => {
        changed = listener;
        return () => {};
      },
    });
    const step = async (patch: Partial<typeof world>) => {
      Object.assign(world, patch);
      changed();
      await flush();
    };
    await step({});
    await step({ dirty: true });
    await step({});
    await step({ title: 'Plan 2' });
    await step({ unsaveable: 'trashed' });
    await step({});
    resolved.set();
    await flush();
    await step({ title: 'Plan 3' });
    expect(bus.sent.filter((s) => s.name === DRAWING_WINDOW_STATE_EVENT).map((s) => s.payload)).toEqual([
      { drawingId: 'd1', dirty: { title: 'Plan', unsaveable: null } },
      { drawingId: 'd1', dirty: { title: 'Plan 2', unsaveable: null } },
      { drawingId: 'd1', dirty: { title: 'Plan 2', unsaveable: 'trashed' } },
      { drawingId: 'd1', dirty: null },
    ]);
  });

  it('sends again after a failed send', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const bus = createFakeBus();
    bus.failNext(DRAWING_WINDOW_STATE_EVENT, 1);
    let changed: () => void = () => {};
    startStatePublisher({
      bus,
      drawingId: 'd1',
      resolved: createResolvedFlag(),
      isDirty: () => true,
      title: () => 'T',
      unsaveableReason: () => null,
      subscribe: (listener) => {
        changed = listener;
        return () => {};
      },
    });
    await flush();
    changed();
    await flush();
    expect(bus.sent).toHaveLength(1);
    vi.restoreAllMocks();
  });
});

describe('a drawing window whose drawing is gone', () => {
  function runtime(release: WindowSaveRegistry['release']) {
    return {
      drawingId: 'd1',
      registry: { release: vi.fn(release) },
      resolved: createResolvedFlag(),
      forgetDirty: vi.fn(),
      closeWindow: vi.fn(),
    };
  }

  it('parks the edits of a trashed drawing and closes', async () => {
    const gone = runtime(async () => ({ dirty: true }));
    await closeGoneDrawingWindow(gone, 'd1', 'trashed');
    expect(gone.registry.release).toHaveBeenCalledWith('d1', 'park');
    expect([gone.resolved.isSet(), gone.closeWindow.mock.calls.length, gone.forgetDirty.mock.calls]).toEqual([true, 1, [['d1']]]);
    await closeGoneDrawingWindow(gone, 'd1', 'missing');
    expect(gone.closeWindow).toHaveBeenCalledTimes(1);
  });

  it('stays open when the park is refused', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const gone = runtime(async () => Promise.reject(new Error('disk')));
    await closeGoneDrawingWindow(gone, 'd1', 'trashed');
    expect([gone.resolved.isSet(), gone.closeWindow.mock.calls.length]).toEqual([false, 0]);
    expect(error).toHaveBeenCalledWith(
      '[drawing-window] the unsaved buffer of a trashed drawing was not written; the window stays open',
      expect.any(Error),
    );
    error.mockRestore();
  });

  it('lets go of a missing drawing and closes even when the release fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const gone = runtime(async () => Promise.reject(new Error('x')));
    await closeGoneDrawingWindow(gone, 'd1', 'missing');
    expect(gone.registry.release).toHaveBeenCalledWith('d1', 'discard-owned');
    expect([gone.resolved.isSet(), gone.closeWindow.mock.calls.length]).toEqual([true, 1]);
    vi.restoreAllMocks();
  });
});

describe('closing a drawing window itself', () => {
  it.each([
    ['clean', false, 'proceed', false, 'proceed', []],
    ['cancelled', true, 'cancel', true, 'cancel', []],
    ['saved in the dialog', true, 'proceed', false, 'save-all', []],
    ['closed without saving', true, 'proceed', true, 'discard-all', ['discard-owned']],
  ] as const)('%s', async (_name, dirtyBefore, verdict, dirtyAfter, decision, releases) => {
    let dirty: boolean = dirtyBefore;
    const { registry, releases: released } = fakeRegistry();
    const resolved = createResolvedFlag();
    const confirmation = drawingWindowCloseConfirmation({
      drawingId: 'd1',
      resolved,
      isDirty: () => dirty,
      confirmClosingTabs: vi.fn(async () => {
        dirty = dirtyAfter;
        return { verdict };
      }),
      registry,
    });
    const answer = await confirmation.confirm();
    expect(answer).toBe(decision);
    if (answer === 'discard-all') await confirmation.discardAll();
    if (answer === 'save-all') await confirmation.saveAll();
    expect(released).toEqual(releases);
    expect(resolved.isSet()).toBe(decision === 'discard-all');
  });

  it('asks nothing once resolved', async () => {
    const resolved = createResolvedFlag();
    resolved.set();
    const confirmClosingTabs = vi.fn();
    const confirmation = drawingWindowCloseConfirmation({
      drawingId: 'd1',
      resolved,
      isDirty: () => true,
      confirmClosingTabs,
      registry: fakeRegistry().registry,
    });
    expect(await confirmation.confirm()).toBe('proceed');
    expect(confirmClosingTabs).not.toHaveBeenCalled();
  });
});

import { describe, expect, it, vi } from 'vitest';
import { openDrawingInWindow, type OpenDrawingWindowRequest } from './openDrawingInWindow';
import { createResolvedFlag } from './ports';
import { DRAWING_WINDOW_STATE_EVENT, readWindowRequest } from './protocolEvents';
import { readReturnedDrawing } from './readDrawingReturn';
import { createReturnDrawingToMain, type ReturnDeps } from './returnDrawingToMain';
import { createFakeBus } from './testBus';

function returnSetUp(overrides: Partial<ReturnDeps> = {}) {
  const bus = createFakeBus();
  const calls: string[] = [];
  const deps = {
    bus,
    drawingId: 'd1',
    registry: { release: vi.fn(async () => ({ dirty: true, mode: 'edit' as const, undoLost: true })) },
    resolved: createResolvedFlag(),
    markHandedOff: vi.fn(() => void calls.push('handed-off')),
    drainSaveTails: vi.fn(async () => void calls.push('drain')),
    announceClosed: vi.fn(async () => void calls.push('closed')),
    destroyWindow: vi.fn(async () => void calls.push('destroy')),
    closeWindow: vi.fn(async () => void calls.push('close')),
    notifyFailure: vi.fn(),
    ...overrides,
  };
  return { bus, deps, calls, run: createReturnDrawingToMain(deps) };
}

describe('returning a drawing to the main window', () => {
  it('releases, clears the foreign state, hands the pickup over and goes', async () => {
    const { bus, deps, calls, run } = returnSetUp();
    await run();
    expect(bus.sent).toEqual([
      { name: DRAWING_WINDOW_STATE_EVENT, payload: { drawingId: 'd1', dirty: null } },
      { name: 'entity-return', payload: { ref: { kind: 'drawing', id: 'd1' }, drawing: { mode: 'edit', undoLost: true } } },
    ]);
    expect(calls).toEqual(['handed-off', 'drain', 'closed', 'destroy']);
    expect(deps.resolved.isSet()).toBe(true);
  });

  it('stops after three failed sends and resumes on the next click without a second release', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { bus, deps, calls, run } = returnSetUp();
    bus.failNext('entity-return', 3);
    await run();
    expect(deps.notifyFailure).toHaveBeenCalledWith('drawingPanel.returnNotSent');
    expect(error.mock.calls.map((c) => c[0])).toEqual(
      [1, 2, 3].map((n) => `[drawing-window] return: handing the drawing to the main window failed (attempt ${n}/3)`),
    );
    expect(calls).toEqual([]);

    await run();
    expect(deps.registry.release).toHaveBeenCalledTimes(1);
    expect(bus.sent.filter((s) => s.name === 'entity-return')).toHaveLength(1);
    expect(calls).toEqual(['handed-off', 'drain', 'closed', 'destroy']);
    error.mockRestore();
  });

  it('gets through on a later attempt of the same click', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { bus, deps, run } = returnSetUp();
    bus.failNext('entity-return', 2);
    await run();
    expect(deps.notifyFailure).not.toHaveBeenCalled();
    expect(deps.destroyWindow).toHaveBeenCalledTimes(1);
    vi.restoreAllMocks();
  });

  it('keeps the drawing when the panel cannot write its draft', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { bus, deps, run } = returnSetUp({ registry: { release: vi.fn(async () => Promise.reject(new Error('disk'))) } });
    await run();
    expect(deps.notifyFailure).toHaveBeenCalledWith('drawingPanel.returnFailed');
    expect([bus.sent, deps.resolved.isSet()]).toEqual([[], false]);
    vi.restoreAllMocks();
  });

  it('falls back to closing, then tells the user the window is stuck', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const fail = async () => Promise.reject(new Error('no'));
    const { deps, run } = returnSetUp({ destroyWindow: vi.fn(fail), closeWindow: vi.fn(fail), drainSaveTails: vi.fn(fail) });
    await run();
    expect(deps.closeWindow).toHaveBeenCalled();
    expect(deps.notifyFailure).toHaveBeenCalledWith('drawingPanel.returnWindowStuck');
    expect(error.mock.calls.map((c) => c[0])).toEqual([
      '[drawing-window] return: draining the save tails failed, the window is torn down anyway',
      '[drawing-window] return: destroying the window failed, closing it instead',
      '[drawing-window] return: closing the window failed too, the window stays',
    ]);
    error.mockRestore();
  });

  it('hands over the view mode when a panel answers nothing', async () => {
    const { bus, run } = returnSetUp({ registry: { release: vi.fn(async () => null) } });
    await run();
    expect(bus.sent[1]?.payload).toEqual({ ref: { kind: 'drawing', id: 'd1' }, drawing: { mode: 'view', undoLost: false } });
  });
});

describe('opening a drawing in a window', () => {
  function openSetUp(inTab: boolean, release: () => Promise<unknown>) {
    const requests: OpenDrawingWindowRequest[] = [];
    const store = {
      hasDrawingTab: () => inTab,
      popOutDrawing: vi.fn(() => inTab),
      receiveEntityHandoff: vi.fn(async () => {}),
    };
    const deps = {
      store,
      saveRegistry: { release: vi.fn(release) as never },
      title: 'Plan',
      onAborted: vi.fn(),
      openWindow: vi.fn(async (request: OpenDrawingWindowRequest) => void requests.push(request)),
    };
    return { deps, store, requests };
  }

  it('hands a dirty drawing over with its mode and undo loss, and puts it back on a rollback', async () => {
    const { deps, store, requests } = openSetUp(true, async () => ({ dirty: true, mode: 'edit', undoLost: true }));
    expect(await openDrawingInWindow(deps, 'd1')).toBe('opened');
    expect(deps.saveRegistry.release).toHaveBeenCalledWith('d1', 'handoff');
    expect(store.popOutDrawing).toHaveBeenCalledWith('d1');
    expect(requests[0]?.drawingHandoff).toEqual({ mode: 'edit', undoLost: true });
    requests[0]?.onRollback?.();
    expect(store.receiveEntityHandoff).toHaveBeenCalledWith({ kind: 'drawing', id: 'd1' }, { mode: 'edit', undoLost: true });
  });

  it('opens a clean drawing without a hand-off', async () => {
    const { deps, requests } = openSetUp(true, async () => ({ dirty: false, mode: 'edit', undoLost: false }));
    await openDrawingInWindow(deps, 'd1');
    expect(requests[0]?.drawingHandoff).toBeNull();
  });

  it('opens a drawing that has no tab without a release or a rollback', async () => {
    const { deps, requests } = openSetUp(false, async () => ({ dirty: true }));
    await openDrawingInWindow(deps, 'd1');
    expect(deps.saveRegistry.release).not.toHaveBeenCalled();
    expect(requests[0]?.onRollback).toBeUndefined();
  });

  it('keeps the drawing in its tab when the draft cannot be written', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { deps, store } = openSetUp(true, async () => Promise.reject(new Error('disk')));
    expect(await openDrawingInWindow(deps, 'd1')).toBe('aborted');
    expect(deps.onAborted).toHaveBeenCalled();
    expect(store.popOutDrawing).not.toHaveBeenCalled();
    expect(deps.openWindow).not.toHaveBeenCalled();
    vi.restoreAllMocks();
  });
});

describe('drawing ids arriving from other windows', () => {
  it.each([
    ['d-1', true],
    ['0193a1b2-7c3d-7e4f-8a9b-0c1d2e3f4a5b', true],
    ['../d1', false],
    ['a/b', false],
    ['a.json', false],
    ['a b', false],
    ['', false],
    ['x'.repeat(65), false],
  ])('%j is accepted: %s', (id, accepted) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(readReturnedDrawing(id, { mode: 'edit' }) !== null).toBe(accepted);
    expect(readWindowRequest({ requestId: 'r', drawingIds: [id] }, 'drawing-save-request')?.drawingIds).toEqual(accepted ? [id] : []);
    vi.restoreAllMocks();
  });

  it('rebuilds the pickup from its known fields only', () => {
    expect(readReturnedDrawing('d1', { mode: 'edit', undoLost: true, extra: 1 })).toEqual({
      id: 'd1',
      pickup: { mode: 'edit', undoLost: true },
    });
    expect(readReturnedDrawing('d1', { mode: 'draw', undoLost: 'yes' })?.pickup).toEqual({ mode: 'view', undoLost: false });
    expect(readReturnedDrawing('d1', null)?.pickup).toBeNull();
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createDrawingWindowMirror } from './mirror';
import {
  DRAWING_DISCARD_REQUEST_EVENT,
  DRAWING_DISCARD_RESULT_EVENT,
  DRAWING_PARK_REQUEST_EVENT,
  DRAWING_SAVE_REQUEST_EVENT,
  DRAWING_SAVE_RESULT_EVENT,
  DRAWING_WINDOW_STATE_EVENT,
} from './protocolEvents';
import { createRemoteWindows, type RemoteWindowsDeps } from './remoteWindows';
import { createFakeBus, type FakeBus } from './testBus';

type Answer = { drawingId: string; outcome?: string; requestId?: string };

/** A stand-in for the drawing windows: answers each request of `requestEvent` with `answers`. */
function windowsAnswer(bus: FakeBus, requestEvent: string, resultEvent: string, answers: (requestId: string) => Answer[]) {
  bus.on(requestEvent, (payload) => {
    const { requestId } = payload as { requestId: string };
    queueMicrotask(() => {
      for (const answer of answers(requestId)) void bus.emit(resultEvent, { requestId, ...answer });
    });
  });
}

function setUp(overrides: Partial<RemoteWindowsDeps> = {}) {
  const bus = createFakeBus();
  const mirror = createDrawingWindowMirror(bus);
  const deps = {
    bus,
    mirror,
    liveDrawingWindowIds: vi.fn(async () => [] as string[]),
    deleteDraftFile: vi.fn(async () => {}),
    closeDrawingWindows: vi.fn(async () => {}),
    ...overrides,
  };
  return { bus, mirror, deps, remote: createRemoteWindows(deps) };
}

describe('the main window asking drawing windows to save', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('keeps the first answer per id of this request and reports the skipped ids', async () => {
    const { bus, remote } = setUp();
    windowsAnswer(bus, DRAWING_SAVE_REQUEST_EVENT, DRAWING_SAVE_RESULT_EVENT, (requestId) => [
      { drawingId: 'a', outcome: 'saved', requestId: `${requestId}-other` },
      { drawingId: 'a', outcome: 'skipped' },
      { drawingId: 'a', outcome: 'failed' },
      { drawingId: 'b', outcome: 'saved' },
      { drawingId: 'c', outcome: 'saved' },
    ]);
    await expect(remote.save(['a', 'b'])).resolves.toEqual({ skipped: ['a'] });
    expect(bus.listenerCount(DRAWING_SAVE_RESULT_EVENT)).toBe(0);
  });

  it('fails when a window does not answer within 10,000 ms', async () => {
    const { bus, remote } = setUp();
    windowsAnswer(bus, DRAWING_SAVE_REQUEST_EVENT, DRAWING_SAVE_RESULT_EVENT, () => [{ drawingId: 'a', outcome: 'saved' }]);
    const saving = remote.save(['a', 'b']);
    const outcome = saving.then(
      () => 'resolved',
      (err: Error) => err.message,
    );
    await vi.advanceTimersByTimeAsync(9_999);
    expect(await Promise.race([outcome, Promise.resolve('pending')])).toBe('pending');
    await vi.advanceTimersByTimeAsync(1);
    expect(await outcome).toBe('drawingWindowProtocol: no answer to save request for b');
  });

  it('fails when a window answers that saving failed', async () => {
    const { bus, remote } = setUp();
    windowsAnswer(bus, DRAWING_SAVE_REQUEST_EVENT, DRAWING_SAVE_RESULT_EVENT, () => [
      { drawingId: 'a', outcome: 'failed' },
      { drawingId: 'b', outcome: 'failed' },
    ]);
    await expect(remote.save(['a', 'b'])).rejects.toThrow('drawingWindowProtocol: saving in window failed for a, b');
  });

  it('sends nothing for no ids', async () => {
    const { bus, remote } = setUp();
    await expect(remote.save([])).resolves.toEqual({ skipped: [] });
    await remote.discard([]);
    await remote.park([]);
    await remote.closeResolvedWindows([]);
    expect(bus.sent).toEqual([]);
  });
});

describe('discarding and parking in drawing windows', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('deletes the draft file of a window that is gone and leaves a live window’s draft alone', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { bus, remote, deps } = setUp({ liveDrawingWindowIds: vi.fn(async () => ['answers', 'alive']) });
    windowsAnswer(bus, DRAWING_DISCARD_REQUEST_EVENT, DRAWING_DISCARD_RESULT_EVENT, () => [{ drawingId: 'answers' }]);
    const discarding = remote.discard(['answers', 'alive', 'gone']);
    // A window already gone is not waited for: its draft goes at once, and only the live ones are asked.
    await vi.waitFor(() => expect(vi.mocked(deps.deleteDraftFile).mock.calls).toEqual([['gone']]));
    const request = bus.sent.find((s) => s.name === DRAWING_DISCARD_REQUEST_EVENT)?.payload as { drawingIds: string[] };
    expect(request.drawingIds).toEqual(['answers', 'alive']);
    await vi.advanceTimersByTimeAsync(10_000);
    await discarding;
    expect(vi.mocked(deps.deleteDraftFile).mock.calls).toEqual([['gone']]);
    expect(warn).toHaveBeenCalledWith(
      'drawingWindowProtocol: window of drawing alive did not discard and is still alive — draft left on disk',
    );
    warn.mockRestore();
  });

  it('logs a failed fallback delete and goes on with the next drawing', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const deleteDraftFile = vi.fn(async (id: string) => {
      if (id === 'x') throw new Error('disk');
    });
    const { remote } = setUp({ deleteDraftFile });
    await remote.discard(['x', 'y']);
    expect(deleteDraftFile.mock.calls).toEqual([['x'], ['y']]);
    expect(error).toHaveBeenCalledWith('drawingWindowProtocol: fallback discard of drawing x failed', expect.any(Error));
    error.mockRestore();
  });

  it('deletes no draft when the windows cannot be listed: every window is asked, the silent ones keep theirs', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const liveDrawingWindowIds = vi.fn(async (): Promise<string[]> => {
      throw new Error('host gone');
    });
    const { bus, remote, deps } = setUp({ liveDrawingWindowIds });
    windowsAnswer(bus, DRAWING_DISCARD_REQUEST_EVENT, DRAWING_DISCARD_RESULT_EVENT, () => [{ drawingId: 'a' }]);
    const discarding = remote.discard(['a', 'b']);
    await vi.advanceTimersByTimeAsync(10_000);
    await discarding;
    const request = bus.sent.find((s) => s.name === DRAWING_DISCARD_REQUEST_EVENT)?.payload as { drawingIds: string[] };
    expect(request.drawingIds).toEqual(['a', 'b']);
    expect(deps.deleteDraftFile).not.toHaveBeenCalled();
    expect(error).toHaveBeenCalledWith('drawingWindowProtocol: drafts left on disk for', ['b']);
    error.mockRestore();
  });

  it('leaves the draft files as they are when a park gets no answer', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { bus, remote, deps } = setUp();
    const parking = remote.park(['p']);
    expect(bus.sent.map((s) => s.name)).toEqual([DRAWING_PARK_REQUEST_EVENT]);
    await vi.advanceTimersByTimeAsync(10_000);
    await parking;
    expect(deps.deleteDraftFile).not.toHaveBeenCalled();
    expect(warn).toHaveBeenCalledWith('drawingWindowProtocol: no answer to park request for p — draft files left as they are');
    warn.mockRestore();
  });

  it('discards only the dirty windows before closing all of them', async () => {
    const { bus, remote, deps } = setUp({ liveDrawingWindowIds: vi.fn(async () => ['clean', 'dirty']) });
    await bus.emit(DRAWING_WINDOW_STATE_EVENT, { drawingId: 'dirty', dirty: { title: 'D', unsaveable: null } });
    windowsAnswer(bus, DRAWING_DISCARD_REQUEST_EVENT, DRAWING_DISCARD_RESULT_EVENT, (id) => [{ drawingId: 'dirty', requestId: id }]);
    await remote.closeResolvedWindows(['clean', 'dirty']);
    const request = bus.sent.find((s) => s.name === DRAWING_DISCARD_REQUEST_EVENT)?.payload as { drawingIds: string[] };
    expect(request.drawingIds).toEqual(['dirty']);
    expect(deps.closeDrawingWindows).toHaveBeenCalledWith(['clean', 'dirty']);
  });
});

describe('the window mirror', () => {
  it('follows the windows’ states, their closing and the pruning to live windows', async () => {
    const bus = createFakeBus();
    const closed: ((id: string) => void)[] = [];
    const mirror = createDrawingWindowMirror(bus, {
      onDrawingWindowClosed: (listener) => {
        closed.push(listener);
        return () => {};
      },
    });
    const changes = vi.fn();
    mirror.subscribe(changes);
    const state = (drawingId: unknown, dirty: unknown) => bus.emit(DRAWING_WINDOW_STATE_EVENT, { drawingId, dirty });
    vi.spyOn(console, 'warn').mockImplementation(() => {});

    await state('a', { title: 'A', unsaveable: 'trashed' });
    await state('b', { title: 'B', unsaveable: null });
    await state('c', { title: 'C', unsaveable: 'bogus' });
    await state('../x', { title: 'X', unsaveable: null });
    expect(mirror.dirtyIds()).toEqual(['a', 'b', 'c']);
    expect(mirror.stateOf('a')).toEqual({ title: 'A', unsaveable: 'trashed' });
    expect(mirror.stateOf('c')).toEqual({ title: 'C', unsaveable: null });

    await state('a', null);
    closed[0]!('b');
    expect(mirror.dirtyIds()).toEqual(['c']);
    mirror.pruneTo([]);
    expect(mirror.dirtyIds()).toEqual([]);
    expect(changes).toHaveBeenCalledTimes(6);
    vi.restoreAllMocks();
  });

  it('is replaced by the next one made on the page', async () => {
    const bus = createFakeBus();
    const first = createDrawingWindowMirror(bus);
    const second = createDrawingWindowMirror(bus);
    await bus.emit(DRAWING_WINDOW_STATE_EVENT, { drawingId: 'a', dirty: { title: 'A', unsaveable: null } });
    expect(first.dirtyIds()).toEqual([]);
    expect(second.isDirty('a')).toBe(true);
    expect(bus.listenerCount(DRAWING_WINDOW_STATE_EVENT)).toBe(1);
  });

  it('gives the foreign dirty ids: the mirror’s ones that the page does not hold itself', async () => {
    const { bus, remote } = setUp();
    for (const id of ['a', 'b']) await bus.emit(DRAWING_WINDOW_STATE_EVENT, { drawingId: id, dirty: { title: id, unsaveable: null } });
    expect(remote.foreignDirtyIds(new Set(['a', 'z']))).toEqual(['b']);
  });
});

// @vitest-environment jsdom
import { pageTransport } from '../../platform/host/transport';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DesktopPlatformAdapter } from '../../platform/adapter';
import { HostFailure, settle } from '../../platform/host/testing/fakeHost';
import { UnsafeWindowIdError } from './ids';
import { inFlightWindowLabels } from './inFlight';
import { openEntityWindow } from './openEntityWindow';
import { installTestDesktop, presenceStages, type TestDesktop } from './testDesktop';
import { evictableUnlessDirty } from './windowEviction';

let desktop: TestDesktop;
let adapter: DesktopPlatformAdapter;

function start(others: string[] = []) {
  desktop = installTestDesktop('main', others);
  adapter = new DesktopPlatformAdapter(pageTransport);
}

beforeEach(() => {
  localStorage.clear();
  inFlightWindowLabels.clear();
});

afterEach(() => {
  desktop.host.uninstall();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const note = (id: string) => ({ kind: 'note' as const, id });
const drawing = (id: string) => ({ kind: 'drawing' as const, id });
const anyWindow = () => true;

describe('openEntityWindow', () => {
  it('creates a frameless, transparent 640x560 window titled with the note, and confirms it', async () => {
    start();
    const calls: string[] = [];
    const result = await openEntityWindow(adapter, note('n1'), {
      isEvictable: anyWindow,
      title: 'Plan',
      markPending: (ref) => calls.push(`pending ${ref.id}`),
      onSettled: (reason) => calls.push(reason),
    });
    await settle();
    expect(result).toBe('requested');
    expect(desktop.created).toEqual([
      {
        label: 'note-n1',
        url: 'index.html?note=n1',
        title: 'Kelpa — Plan',
        width: 640,
        height: 560,
        minWidth: 420,
        minHeight: 420,
        decorations: false,
        transparent: true,
        visible: true,
        holdKeys: true,
      },
    ]);
    expect(calls).toEqual(['pending n1', 'created']);
    expect(presenceStages(desktop, 'n1')).toEqual(['pending', 'open']);
    expect(desktop.sent.at(-1)).toEqual(['window-focus', { ref: note('n1') }]);
    expect(inFlightWindowLabels.size).toBe(0);
  });

  it('only focuses a window that exists: no second window, no eviction', async () => {
    localStorage.setItem('kelpa:max-satellite-windows', '1');
    start(['note-n1']);
    const closeRefs = vi.fn(async () => {});
    expect(await openEntityWindow(adapter, note('n1'), { isEvictable: anyWindow, closeRefs })).toBe('focused');
    await settle();
    expect(desktop.created).toEqual([]);
    expect(desktop.focused).toEqual(['note-n1']);
    expect(closeRefs).not.toHaveBeenCalled();
    expect(desktop.sent).toEqual([
      ['window-presence', { ref: note('n1'), stage: 'open' }],
      ['window-focus', { ref: note('n1') }],
    ]);
  });

  it('answers "in-flight" to a second request for the same entity while the first is open', async () => {
    start();
    desktop.host.hold('webview.create_webview_window');
    const first = openEntityWindow(adapter, note('n1'), { isEvictable: anyWindow });
    await settle();
    expect(await openEntityWindow(adapter, note('n1'), { isEvictable: anyWindow })).toBe('in-flight');
    desktop.host.release('webview.create_webview_window');
    expect(await first).toBe('requested');
    await settle();
    expect(desktop.created).toHaveLength(1);
  });

  it('counts a window another page created meanwhile as "yielded"', async () => {
    start();
    desktop.host.on('webview.create_webview_window', () => {
      desktop.labels.push('note-n1');
      throw new HostFailure('a window with label `note-n1` already exists');
    });
    const onSettled = vi.fn();
    await openEntityWindow(adapter, note('n1'), { isEvictable: anyWindow, onSettled });
    await settle();
    expect(onSettled).toHaveBeenCalledWith('yielded');
    expect(presenceStages(desktop, 'n1')).toEqual(['pending', 'open']);
  });

  it('rolls back a failed creation: the entry is dropped and the caller takes the entity back', async () => {
    start();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    desktop.host.on('webview.create_webview_window', () => {
      throw new HostFailure('refusing to open a window');
    });
    const calls: string[] = [];
    await openEntityWindow(adapter, note('n1'), {
      isEvictable: anyWindow,
      dropEntry: (ref) => calls.push(`drop ${ref.id}`),
      onRollback: () => calls.push('rollback'),
      onSettled: (reason) => calls.push(reason),
    });
    await settle();
    expect(calls).toEqual(['drop n1', 'rollback', 'rolled-back']);
    expect(inFlightWindowLabels.size).toBe(0);
  });

  it('without a dropEntry, a rollback sends the closed presence', async () => {
    start();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    desktop.host.on('webview.create_webview_window', () => {
      throw new HostFailure('no');
    });
    await openEntityWindow(adapter, note('n1'), { isEvictable: anyWindow });
    await settle();
    expect(presenceStages(desktop, 'n1')).toEqual(['pending', 'closed']);
  });

  it('rolls back after 5000 ms and destroys a window that reports only then', async () => {
    vi.useFakeTimers();
    start();
    desktop.host.answerSynchronously = true;
    desktop.host.hold('webview.create_webview_window');
    const calls: string[] = [];
    await openEntityWindow(adapter, note('late'), {
      isEvictable: anyWindow,
      onRollback: () => calls.push('rollback'),
      onSettled: (reason) => calls.push(reason),
    });
    await vi.advanceTimersByTimeAsync(4999);
    expect(calls).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(calls).toEqual(['rollback', 'rolled-back']);
    expect(presenceStages(desktop, 'late')).toEqual(['pending', 'closed']);
    desktop.host.release('webview.create_webview_window');
    await vi.advanceTimersByTimeAsync(10);
    expect(calls).toEqual(['rollback', 'rolled-back', 'destroyed-late']);
    expect(desktop.labels).toEqual(['main']);
    expect(presenceStages(desktop, 'late')).toEqual(['pending', 'closed']);
  });

  it('refuses an id that could act as a path or script before anything is sent', async () => {
    start();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    for (const id of ['../notes', 'a/b', '<img src=x onerror=alert(1)>', 'javascript:alert(1)', '', 'x'.repeat(129)]) {
      await expect(openEntityWindow(adapter, note(id), { isEvictable: anyWindow })).rejects.toBeInstanceOf(UnsafeWindowIdError);
    }
    await settle();
    expect(desktop.host.requests).toEqual([]);
  });
});

describe('eviction at the ceiling', () => {
  beforeEach(() => localStorage.setItem('kelpa:max-satellite-windows', '3'));

  it.each([
    { name: 'the window missing from the MRU order, smallest key first', mru: ['note-b'], evicted: 'note-a' },
    { name: 'else the least recently used window', mru: ['note-c', 'note-a', 'note-b'], evicted: 'note-b' },
  ])('closes $name', async ({ mru, evicted }) => {
    start(['note-c', 'note-a', 'note-b']);
    const mruOrder = mru.map((label) => note(label.slice(5)));
    await openEntityWindow(adapter, note('new'), { isEvictable: anyWindow, mruOrder });
    await settle();
    expect(desktop.closeRequests).toEqual([evicted]);
    expect(desktop.labels).toContain('note-new');
    expect(desktop.labels).not.toContain(evicted);
  });

  it('never closes a drawing window with unsaved changes', async () => {
    start(['drawing-d1', 'note-a', 'note-b']);
    const isEvictable = evictableUnlessDirty((id) => id === 'd1');
    await openEntityWindow(adapter, note('new'), { isEvictable, mruOrder: [note('b'), note('a'), drawing('d1')] });
    await settle();
    expect(desktop.closeRequests).toEqual(['note-a']);
  });

  it('opens over the ceiling when the eviction fails, and logs it', async () => {
    start(['note-a', 'note-b', 'note-c']);
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await openEntityWindow(adapter, note('new'), {
      isEvictable: anyWindow,
      closeRefs: async () => {
        throw new Error('busy');
      },
    });
    await settle();
    expect(error).toHaveBeenCalledWith('[windows] eviction at the ceiling failed — opening over the ceiling', expect.any(Error));
    expect(desktop.labels).toContain('note-new');
  });

  it('does not evict when asked not to (batch opening)', async () => {
    start(['note-a', 'note-b', 'note-c']);
    await openEntityWindow(adapter, note('new'), { evictWhenFull: false });
    await settle();
    expect(desktop.closeRequests).toEqual([]);
    expect(desktop.labels).toHaveLength(5);
  });
});

// @vitest-environment jsdom
// A capture page made ahead of its frame, against the page's real host client and a stand-in host:
// it listens before it says so, takes only its own frame, once, and closes its window when none
// comes.
import { act, cleanup, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { FakeHost } from '../../platform/host/testing/fakeHost';
import { CAPTURE_PAGE_START_LIMIT_MS } from '../../feature/capture-start/captureWindow';
import { useAwaitedFrame } from './useAwaitedFrame';

const TOKEN = '0b6f3a4e-2c1d-4e5f-8a9b-123456789abc';
let host: FakeHost;

beforeEach(() => {
  host = new FakeHost('capture');
  host.on('window.close', () => null);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  cleanup();
  host.uninstall();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

it('listens for its frame before it says it waits, and takes the first frame of its own token only', async () => {
  const { result } = renderHook(() => useAwaitedFrame(TOKEN));
  await waitFor(() => expect(host.log()).toContain('event.emit capture-page-ready'));
  expect(host.log().indexOf('event.listen capture-frame')).toBeLessThan(host.log().indexOf('event.emit capture-page-ready'));
  expect(host.requests.find((r) => r.cmd === 'event.emit')?.args['payload']).toEqual({ token: TOKEN });

  for (const payload of [null, 'x', { token: 'another', path: '/f/other.png' }, { token: TOKEN }, { token: TOKEN, path: '' }])
    act(() => host.deliver('capture-frame', payload));
  expect(result.current).toBeNull();
  act(() => host.deliver('capture-frame', { token: TOKEN, path: '/f/frame.png' }));
  expect(result.current).toBe('/f/frame.png');
  act(() => host.deliver('capture-frame', { token: TOKEN, path: '/f/later.png' }));
  expect(result.current).toBe('/f/frame.png');
  // With its frame it stops listening, and never closes its window.
  await waitFor(() => expect(host.log()).toContain('event.unlisten capture-frame'));
  expect(host.log()).not.toContain('window.close');
});

it('closes its window when no frame comes', async () => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'], shouldAdvanceTime: true });
  renderHook(() => useAwaitedFrame(TOKEN));
  await vi.advanceTimersByTimeAsync(CAPTURE_PAGE_START_LIMIT_MS * 2);
  await waitFor(() => expect(host.log()).toContain('window.close'));
});

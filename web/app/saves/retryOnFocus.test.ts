// @vitest-environment jsdom
// The unstored texts of a page are written again when its window gains the focus: the host's
// "window:focus", the page's own focus, or the page becoming visible; never on a hide.

import { afterEach, describe, expect, it } from 'vitest';
import type { EventCallback } from '../../platform/adapter/types';
import { installRetryOnFocus } from './retryOnFocus';

/** The host's events as a page hears them, and a store that counts its retries. */
function page() {
  const listeners = new Map<string, Set<EventCallback>>();
  const adapter = {
    onEvent(name: string, callback: EventCallback) {
      const set = listeners.get(name) ?? new Set<EventCallback>();
      listeners.set(name, set);
      set.add(callback);
      return () => void set.delete(callback);
    },
  };
  const store = { retries: 0, retryUnstoredNow: () => void (store.retries += 1) };
  const hostSends = (name: string) => listeners.get(name)?.forEach((callback) => callback(null));
  return { adapter, store, hostSends, listening: () => [...listeners.values()].reduce((n, set) => n + set.size, 0) };
}

let visibility: DocumentVisibilityState = 'visible';
Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => visibility });
afterEach(() => {
  visibility = 'visible';
});

describe('the retry of unstored texts on a focus', () => {
  it.each<{ what: string; signal: (hostSends: (name: string) => void) => void; retries: number }>([
    { what: "the host's window focus", signal: (hostSends) => hostSends('window:focus'), retries: 1 },
    { what: "the page's own focus", signal: () => window.dispatchEvent(new Event('focus')), retries: 1 },
    {
      what: 'the page becoming visible',
      signal: () => {
        visibility = 'visible';
        document.dispatchEvent(new Event('visibilitychange'));
      },
      retries: 1,
    },
    {
      what: 'the page being hidden',
      signal: () => {
        visibility = 'hidden';
        document.dispatchEvent(new Event('visibilitychange'));
      },
      retries: 0,
    },
    { what: "the host's window blur", signal: (hostSends) => hostSends('window:blur'), retries: 0 },
  ])('$what: $retries retry', ({ signal, retries }) => {
    const { adapter, store, hostSends } = page();
    const stop = installRetryOnFocus(adapter, store);
    signal(hostSends);
    expect(store.retries).toBe(retries);
    stop();
  });

  it('stops with its remover', () => {
    const { adapter, store, hostSends, listening } = page();
    const stop = installRetryOnFocus(adapter, store);
    stop();
    hostSends('window:focus');
    window.dispatchEvent(new Event('focus'));
    document.dispatchEvent(new Event('visibilitychange'));
    expect([store.retries, listening()]).toEqual([0, 0]);
  });
});

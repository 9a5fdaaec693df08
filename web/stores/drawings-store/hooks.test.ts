// @vitest-environment jsdom
// The provider's hooks name themselves when used outside it.

import { act, createElement } from 'react';
import { createRoot } from 'react-dom/client';
import { describe, expect, it, vi } from 'vitest';
import { useDrawingSaveRegistry } from './useDrawingSaveRegistry';
import { useDrawingsStore, useDrawingsStoreApi } from './kit';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

function errorOf(useHook: () => unknown): string {
  let message = '';
  function Probe() {
    try {
      useHook();
    } catch (err) {
      message = (err as Error).message;
    }
    return null;
  }
  const root = createRoot(document.createElement('div'));
  act(() => root.render(createElement(Probe)));
  act(() => root.unmount());
  return message;
}

describe('the drawings provider hooks outside the provider', () => {
  it.each<[string, () => unknown]>([
    ['useDrawingsStore', () => useDrawingsStore((s) => s.view)],
    ['useDrawingsStoreApi', () => useDrawingsStoreApi()],
    ['useDrawingSaveRegistry', () => useDrawingSaveRegistry()],
  ])('%s names itself and the provider', (name, useHook) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(errorOf(useHook)).toBe(`${name} must be used within DrawingsStoreProvider`);
  });
});

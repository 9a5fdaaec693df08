// @vitest-environment jsdom
// The provider's hooks name themselves when used outside it.

import { renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useDrawingSaveRegistry } from './useDrawingSaveRegistry';
import { useDrawingsStore, useDrawingsStoreApi } from './kit';

describe('the drawings provider hooks outside the provider', () => {
  it.each<[string, () => unknown]>([
    ['useDrawingsStore', () => useDrawingsStore((s) => s.view)],
    ['useDrawingsStoreApi', () => useDrawingsStoreApi()],
    ['useDrawingSaveRegistry', () => useDrawingSaveRegistry()],
  ])('%s names itself and the provider', (name, useHook) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(useHook)).toThrow(`${name} must be used within DrawingsStoreProvider`);
  });
});

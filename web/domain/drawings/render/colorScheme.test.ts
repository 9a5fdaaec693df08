// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { currentColorScheme, subscribeColorScheme } from './colorScheme';

const root = document.documentElement;

afterEach(() => {
  root.removeAttribute('data-mantine-color-scheme');
});

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('colour scheme', () => {
  it('reads dark only from the theme attribute of the document root', () => {
    expect(currentColorScheme()).toBe('light');
    root.setAttribute('data-mantine-color-scheme', 'dark');
    expect(currentColorScheme()).toBe('dark');
    root.setAttribute('data-mantine-color-scheme', 'auto');
    expect(currentColorScheme()).toBe('light');
  });

  it('tells every subscriber about a change and stops with the last unsubscribe', async () => {
    const observe = vi.spyOn(MutationObserver.prototype, 'observe');
    const first = vi.fn();
    const second = vi.fn();
    const stopFirst = subscribeColorScheme(first);
    const stopSecond = subscribeColorScheme(second);
    expect(observe).toHaveBeenCalledTimes(1);

    root.setAttribute('data-mantine-color-scheme', 'dark');
    await settle();
    expect([first.mock.calls, second.mock.calls]).toEqual([[['dark']], [['dark']]]);

    stopFirst();
    root.setAttribute('data-mantine-color-scheme', 'light');
    await settle();
    expect(first).toHaveBeenCalledTimes(1);
    expect(second).toHaveBeenLastCalledWith('light');

    stopSecond();
    root.setAttribute('data-mantine-color-scheme', 'dark');
    await settle();
    expect(second).toHaveBeenCalledTimes(2);
    observe.mockRestore();
  });
});

// @vitest-environment jsdom
import { render } from '@testing-library/react';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installBootErrorHandlers } from '../entry/bootErrorHandlers';
import { ErrorBoundary } from '../ErrorBoundary';
import { hideBootFallback, isBootFinished, showBootFallbackError, wireBootFallbackCopy } from './bootFallback';

const page = readFileSync(path.join(__dirname, '../../index.html'), 'utf8');
const block = () => document.getElementById('boot-fallback')!;
const detail = () => document.getElementById('boot-fallback-detail')!.textContent;

beforeAll(() => {
  installBootErrorHandlers();
});

afterAll(() => vi.restoreAllMocks());

beforeEach(() => {
  document.body.innerHTML = new DOMParser().parseFromString(page, 'text/html').body.innerHTML;
  wireBootFallbackCopy();
});

describe('the boot fallback', () => {
  it('is static markup, hidden until a boot fails, beside the root element', () => {
    expect(block().hidden).toBe(true);
    expect(document.getElementById('boot-fallback-error')!.hidden).toBe(true);
    expect(block().parentElement).toBe(document.getElementById('root')!.parentElement);
    expect(document.getElementById('boot-fallback-restart')!.textContent).toBe('Restart');
    expect(document.getElementById('boot-fallback-copy')!.textContent).toBe('Copy error to clipboard');
    expect(block().textContent).toContain('Something went wrong while starting, sorry.');
  });

  it('shows the message, or "Unknown error" for an empty one', () => {
    showBootFallbackError('database is locked\n\n(explanation)');
    expect(block().hidden).toBe(false);
    expect(document.getElementById('boot-fallback-error')!.hidden).toBe(false);
    expect(detail()).toBe('database is locked\n\n(explanation)');
    showBootFallbackError('');
    expect(detail()).toBe('Unknown error');
  });

  it('keeps markup in a message as text', () => {
    showBootFallbackError('<img src=x onerror="window.__hit = 1">');
    expect(document.querySelector('#boot-fallback-detail img')).toBeNull();
    expect(detail()).toBe('<img src=x onerror="window.__hit = 1">');
  });

  it('copies exactly the detail text', async () => {
    const writeText = vi.fn(async () => {});
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    showBootFallbackError('first line\nsecond line');
    document.getElementById('boot-fallback-copy')!.click();
    await Promise.resolve();
    expect(writeText).toHaveBeenCalledWith('first line\nsecond line');
  });

  it('shows uncaught errors with an Error object before the boot has finished, and nothing else', () => {
    window.dispatchEvent(new ErrorEvent('error', { message: 'no object' }));
    expect(block().hidden).toBe(true);
    window.dispatchEvent(new ErrorEvent('error', { message: 'boom', error: new Error('boom') }));
    expect(detail()).toBe('boom');
    const rejection = new Event('unhandledrejection') as Event & { reason: unknown };
    Object.defineProperty(rejection, 'reason', { value: 'plain text' });
    window.dispatchEvent(rejection);
    expect(detail()).toBe('plain text');
  });

  it('a render error shows its message and the component stack, and the page stays on it', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    function Broken(): never {
      throw new Error('render failed');
    }
    const view = render(
      <ErrorBoundary>
        <Broken />
      </ErrorBoundary>,
      { container: document.getElementById('root')! },
    );
    expect(block().hidden).toBe(false);
    expect(detail()).toMatch(/^render failed\n[\s\S]*Broken/);
    expect(document.getElementById('root')!.innerHTML).toBe('');
    view.unmount();
  });

  it('once hidden, the global handlers no longer show errors', () => {
    showBootFallbackError('x');
    hideBootFallback();
    expect(block().hidden).toBe(true);
    expect(isBootFinished()).toBe(true);
    expect(document.documentElement.dataset['kelpaBoot']).toBe('ready');
    window.dispatchEvent(new ErrorEvent('error', { message: 'late', error: new Error('late') }));
    expect(block().hidden).toBe(true);
  });
});

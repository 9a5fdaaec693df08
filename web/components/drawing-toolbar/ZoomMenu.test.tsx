// @vitest-environment jsdom
import { MantineProvider } from '@mantine/core';
import { act, cleanup, render as renderView, type RenderResult } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { installMantineTestShims } from '../kit/mantineTestShims';
import type { DrawingZoom } from './useDrawingZoom';
import { ZoomMenu } from './ZoomMenu';

/** The menu on screen: the first render mounts it, the later ones give it a new zoom. */
let view: RenderResult | null = null;
let zoom: DrawingZoom;
let setPercent: ReturnType<typeof vi.fn<(percent: number) => void>>;
let applyFit: ReturnType<typeof vi.fn<() => void>>;

beforeAll(installMantineTestShims);

function render(value: number | null, fit = false) {
  setPercent = vi.fn<(percent: number) => void>();
  applyFit = vi.fn<() => void>();
  zoom = { zoom: value, fit, request: vi.fn(), setPercent, applyFit };
  const ui = (
    <MantineProvider>
      <ZoomMenu zoom={zoom} />
    </MantineProvider>
  );
  if (view === null) view = renderView(ui);
  else view.rerender(ui);
}

afterEach(() => {
  cleanup();
  view = null;
  document.body.innerHTML = '';
});

const button = () => document.querySelector<HTMLButtonElement>('[data-drawing-zoom]')!;
const field = () => document.querySelector<HTMLInputElement>('input[data-zoom-custom]');

async function openMenu(): Promise<void> {
  await act(async () => button().click());
  await vi.waitFor(() => expect(field()).not.toBeNull());
}

async function enter(text: string): Promise<void> {
  const input = field()!;
  await act(async () => {
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    setValue.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await act(async () => {
    input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
  });
}

describe('the zoom menu', () => {
  it('shows the zoom, and "…" disabled before the first fit', () => {
    render(null);
    expect(button().textContent).toBe('…');
    expect(button().disabled).toBe(true);
    render(24);
    expect(button().textContent).toBe('24%');
    expect(button().getAttribute('aria-label')).toBe('drawingPanel.zoomLabel');
  });

  it.each([
    ['', 10],
    ['1,5', 10],
    ['250%', 250],
  ])('applies %j as %i, clears the field and closes', async (text, percent) => {
    render(50);
    await openMenu();
    await enter(text);
    expect(setPercent).toHaveBeenCalledWith(percent);
    await vi.waitFor(() => expect(field()).toBeNull());
  });

  it.each(['abc', '1-2'])('changes nothing for %j and keeps the menu open', async (text) => {
    render(50);
    await openMenu();
    await enter(text);
    expect(setPercent).not.toHaveBeenCalled();
    expect(field()?.value).toBe(text);
  });

  it.each([
    [100, true, ['fit']],
    [150, false, ['150']],
    [120, false, []],
  ])('at %i %% with fit %s the checked items are %j', async (value, fit, checked) => {
    render(value, fit);
    await openMenu();
    const marked = [...document.querySelectorAll('[data-zoom-item][data-checked]')].map((item) => item.getAttribute('data-zoom-item'));
    expect(marked).toEqual(checked);
  });

  it('applies the fit from its item', async () => {
    render(300);
    await openMenu();
    await act(async () => document.querySelector<HTMLElement>('[data-zoom-item="fit"]')!.click());
    expect(applyFit).toHaveBeenCalledOnce();
  });
});

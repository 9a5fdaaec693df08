// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { tooltipProps } from './tooltip';
import { TOOLTIP_DELAY_MS, TooltipLayer } from './TooltipLayer';

let button: HTMLButtonElement;
let other: HTMLElement;

beforeEach(() => {
  vi.useFakeTimers();
  button = document.createElement('button');
  Object.entries(tooltipProps('Close tab', 'bottom')).forEach(([name, value]) => button.setAttribute(name, value));
  button.innerHTML = '<span class="glyph">x</span>';
  other = document.createElement('p');
  document.body.append(button, other);
  render(<TooltipLayer />);
});

afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
  vi.useRealTimers();
});

const tip = () => document.querySelector('[role="tooltip"]')?.textContent ?? null;
const pointer = (type: string, target: Element, relatedTarget: Element | null = null) =>
  act(() => {
    target.dispatchEvent(new MouseEvent(type, { bubbles: true, relatedTarget }));
  });
const rest = () => act(() => vi.advanceTimersByTime(TOOLTIP_DELAY_MS));

it('shows the label after a rest on the element, from its child too, and not before', () => {
  pointer('pointerover', button.querySelector('.glyph')!);
  act(() => vi.advanceTimersByTime(TOOLTIP_DELAY_MS - 1));
  expect(tip()).toBeNull();
  act(() => vi.advanceTimersByTime(1));
  expect(tip()).toBe('Close tab');
  // Moving between the element's own parts keeps it.
  pointer('pointerout', button.querySelector('.glyph')!, button);
  expect(tip()).toBe('Close tab');
});

it.each([
  ['the pointer leaves the element', () => pointer('pointerout', button, other)],
  ['the pointer leaves the window', () => pointer('pointerout', button, null)],
  ['the window loses the focus', () => act(() => void window.dispatchEvent(new Event('blur')))],
  ['the element leaves the page', () => act(() => (button.remove(), vi.advanceTimersByTime(50)))],
  ['the element loses its label', () => act(() => (button.removeAttribute('data-tooltip'), vi.advanceTimersByTime(50)))],
])('is gone when %s', (_name, leave) => {
  pointer('pointerover', button);
  rest();
  expect(tip()).toBe('Close tab');
  leave();
  expect(tip()).toBeNull();
});

it('shows a changed label in place', () => {
  pointer('pointerover', button);
  rest();
  act(() => (button.setAttribute('data-tooltip', 'Closed'), vi.advanceTimersByTime(50)));
  expect(tip()).toBe('Closed');
});

it('a pointer that leaves before the rest shows nothing', () => {
  pointer('pointerover', button);
  pointer('pointerout', button, other);
  rest();
  expect(tip()).toBeNull();
});

it('goes at a key press and lets the key reach the page', () => {
  const seen = vi.fn();
  window.addEventListener('keydown', seen);
  pointer('pointerover', button);
  rest();
  act(() => void button.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true })));
  expect(tip()).toBeNull();
  expect(seen).toHaveBeenCalledTimes(1);
  expect(seen.mock.calls[0]![0].defaultPrevented).toBe(false);
  window.removeEventListener('keydown', seen);
});

describe('an element that shows its tooltip on the focus too', () => {
  let mark: HTMLElement;
  beforeEach(() => {
    mark = document.createElement('span');
    mark.tabIndex = 0;
    Object.entries(tooltipProps('Not saved yet', 'bottom', { onFocus: true })).forEach(([name, value]) => mark.setAttribute(name, value));
    document.body.append(mark);
  });
  const focus = () => act(() => mark.focus());

  it('shows it at once as it takes the focus, and keeps it while the pointer goes elsewhere', () => {
    focus();
    expect(tip()).toBe('Not saved yet');
    pointer('pointerover', other);
    pointer('pointerout', mark, other);
    rest();
    expect(tip()).toBe('Not saved yet');
  });

  it.each([
    ['it loses the focus', () => act(() => mark.blur())],
    ['Escape is pressed', () => act(() => void mark.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })))],
    ['it leaves the page', () => act(() => (mark.remove(), vi.advanceTimersByTime(50)))],
  ])('is gone when %s', (_name, leave) => {
    focus();
    leave();
    expect(tip()).toBeNull();
  });

  it('gives way to another element under the pointer', () => {
    focus();
    pointer('pointerover', button);
    rest();
    expect(tip()).toBe('Close tab');
  });

  it('keeps a tooltip the pointer brought when the element takes the focus, until the focus goes', () => {
    pointer('pointerover', mark);
    rest();
    focus();
    pointer('pointerout', mark, other);
    expect(tip()).toBe('Not saved yet');
    act(() => mark.blur());
    expect(tip()).toBeNull();
  });

  it('an element without the mark shows nothing on the focus', () => {
    act(() => button.focus());
    expect(tip()).toBeNull();
  });
});

// @vitest-environment jsdom
import { MantineProvider } from '@mantine/core';
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, expect, it, vi } from 'vitest';
import { claimHeldKeys, holdingKeys } from '../heldKeys';
import { installMantineTestShims } from '../mantineTestShims';
import type { HeaderAction, HeaderActionGroups } from './headerActions';
import { PanelHeader } from './PanelHeader';

beforeAll(installMantineTestShims);

afterEach(() => {
  claimHeldKeys();
  cleanup();
});

const action = (key: string, movesFocus?: boolean): HeaderAction => ({ key, label: key, glyph: 0, onSelect: () => {}, movesFocus });
const groups: HeaderActionGroups = { left: [], navigation: [], moves: [], panel: [action('split'), action('close', true)] };

// The engine hands keys and presses to the page on separate queues: a key typed right after the
// press can come before the click. From the press of an action that moves the focus on its own,
// such a key is held for the editor that takes the focus, never typed into the pressed button.
it.each([
  ['close', true],
  ['split', false],
])('a key typed after the press of "%s" is held for the editor that takes the focus: %s', (key, held) => {
  render(
    <MantineProvider>
      <PanelHeader actions={groups} active />
    </MantineProvider>,
  );
  const button = document.querySelector<HTMLElement>(`[data-testid="panel-action-${key}"]`)!;
  act(() => {
    button.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true, cancelable: true, button: 0 }));
  });
  const space = new KeyboardEvent('keydown', { key: ' ', code: 'Space', bubbles: true, cancelable: true });
  button.dispatchEvent(space);
  expect([holdingKeys(), space.defaultPrevented]).toEqual([held, held]);
  expect(claimHeldKeys().map((k) => k.key)).toEqual(held ? [' '] : []);
});

// The mark of a state of the panel's entity (a note's text not stored yet): a status with its
// accessible name and tooltip, its words shown while the header is wide, its glyph alone when narrow.
it.each([
  { width: 0, words: true },
  { width: 900, words: true },
  { width: 200, words: false },
])('shows the mark with its words: $words, in a header $width px wide', ({ width, words }) => {
  const rect = vi.spyOn(Element.prototype, 'getBoundingClientRect').mockReturnValue({ width } as DOMRect);
  try {
    render(
      <MantineProvider>
        <PanelHeader actions={groups} active mark={{ glyph: 0xe629, label: 'Not saved', hint: 'Kept trying', testId: 'mark' }} />
      </MantineProvider>,
    );
    const mark = screen.getByRole('status', { name: 'Not saved' });
    expect(mark.getAttribute('data-tooltip')).toBe('Kept trying');
    expect(mark.getAttribute('data-testid')).toBe('mark');
    expect(mark.textContent?.includes('Not saved')).toBe(words);
    // Before the panel's own actions.
    const close = screen.getByTestId('panel-action-close');
    expect(mark.compareDocumentPosition(close) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
  } finally {
    rect.mockRestore();
  }
});

it('shows no mark without one', () => {
  render(
    <MantineProvider>
      <PanelHeader actions={groups} active />
    </MantineProvider>,
  );
  expect(screen.queryByRole('status')).toBeNull();
});

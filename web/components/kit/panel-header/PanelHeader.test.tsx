// @vitest-environment jsdom
import { MantineProvider } from '@mantine/core';
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { i18n, initTextResource } from '../../../locales';
import { TooltipLayer } from '../../../platform/theme/TooltipLayer';
import { claimHeldKeys, holdingKeys } from '../heldKeys';
import { installMantineTestShims } from '../mantineTestShims';
import type { HeaderAction, HeaderActionGroups } from './headerActions';
import { PanelHeader } from './PanelHeader';

beforeAll(installMantineTestShims);
initTextResource();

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

// The mark of a state of the panel's entity (a note's text not stored yet), in both languages: a
// status the Tab key reaches, named by its words, with its tooltip on the focus; its words shown
// whenever the row as drawn leaves them room (the header's step aside), its glyph alone otherwise.
// The drawn widths: the left part 40 px (the overflow button), the right part 70 px, the mark with
// its words 38 px and 7 px a letter ("Не сохранено" 122 px, "Not saved" 101 px); jsdom gives no gaps.
const LEFT = 40;
const RIGHT = 70;
const markWidth = (words: string) => 38 + 7 * words.length;

function drawnAs(header: number) {
  return vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
    const width = this.matches('header')
      ? header
      : this.matches('.panelHeaderLeft')
        ? LEFT
        : this.matches('.panelHeaderRight')
          ? RIGHT
          : this.matches('.panelHeaderMarkSizer')
            ? markWidth(this.querySelector('.panelHeaderMarkWords')?.textContent ?? '')
            : 0;
    return { width } as DOMRect;
  });
}

const tip = () => document.querySelector('[role="tooltip"]')?.textContent ?? null;

describe.each(['ru', 'en'] as const)('the mark in %s', (language) => {
  const text = i18n.getFixedT(language);
  const label = text('editor.unstoredMark');
  const hint = text('editor.unstoredHint');
  const needs = LEFT + RIGHT + markWidth(label);

  it.each([
    // An unmeasured header, a wide one, one whose step shortens the mark's neighbours yet leaves
    // the words room, one a pixel short of them, and a narrow one.
    { header: 0, words: true },
    { header: 900, words: true },
    { header: needs, words: true },
    { header: needs - 1, words: false },
    { header: 200, words: false },
  ])('in a header $header px wide shows its words: $words', ({ header, words }) => {
    const rect = drawnAs(header);
    try {
      render(
        <MantineProvider>
          <TooltipLayer />
          <PanelHeader actions={groups} active mark={{ glyph: 0xe629, label, hint, testId: 'mark' }} />
        </MantineProvider>,
      );
      const mark = screen.getByRole('status', { name: label });
      expect(mark.getAttribute('data-testid')).toBe('mark');
      expect(mark.getAttribute('aria-description')).toBe(hint);
      expect([mark.textContent?.includes(label), mark.hasAttribute('data-short')]).toEqual([words, !words]);
      // Before the panel's own actions, and Tab stops at it between them.
      const close = screen.getByTestId('panel-action-close');
      expect(mark.compareDocumentPosition(close) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
      expect(mark.tabIndex).toBe(0);
      // Its tooltip shows on the focus at once, and goes with it.
      expect(mark.getAttribute('data-tooltip')).toBe(hint);
      act(() => mark.focus());
      expect(tip()).toBe(hint);
      act(() => mark.blur());
      expect(tip()).toBeNull();
    } finally {
      rect.mockRestore();
    }
  });
});

it('takes no focus from a click, which leaves it where it was', () => {
  render(
    <MantineProvider>
      <PanelHeader actions={groups} active mark={{ glyph: 0xe629, label: 'Not saved', hint: 'Kept trying', testId: 'mark' }} />
    </MantineProvider>,
  );
  const press = new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 0 });
  screen.getByTestId('mark').dispatchEvent(press);
  expect(press.defaultPrevented).toBe(true);
});

it('hands the focus on to the next control of the header when it goes with the focus', () => {
  const mark = { glyph: 0xe629, label: 'Not saved', hint: 'Kept trying', testId: 'mark' };
  const view = render(
    <MantineProvider>
      <PanelHeader actions={groups} active mark={mark} />
    </MantineProvider>,
  );
  act(() => screen.getByTestId('mark').focus());
  // jsdom lays nothing out: every element counts as shown.
  const parent = vi.spyOn(HTMLElement.prototype, 'offsetParent', 'get').mockReturnValue(document.body);
  try {
    view.rerender(
      <MantineProvider>
        <PanelHeader actions={groups} active mark={null} />
      </MantineProvider>,
    );
  } finally {
    parent.mockRestore();
  }
  expect(document.activeElement).toBe(screen.getByTestId('panel-action-split'));
});

it('shows no mark without one', () => {
  render(
    <MantineProvider>
      <PanelHeader actions={groups} active />
    </MantineProvider>,
  );
  expect(screen.queryByRole('status')).toBeNull();
});

// @vitest-environment jsdom
import { MantineProvider } from '@mantine/core';
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeAll, expect, it } from 'vitest';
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

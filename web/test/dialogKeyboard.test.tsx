// @vitest-environment jsdom
// An open dialog holds the keyboard: Tab and Shift+Tab go round its controls (Shift+Tab also as
// WebKitGTK reports it, with the key "Unidentified"), in the order of its buttons whatever their
// layout.
import { Button, Modal } from '@mantine/core';
import { cleanup, render } from '@testing-library/react';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { fixedMediaQuery, installMantineTestShims } from '../components/kit/mantineTestShims';
import { UnstoredTextDialog } from '../components/unstored-text/UnstoredTextDialog';
import { i18n, initTextResource } from '../locales';
import { repairTabKey } from '../platform/keys/tabKey';
import { ThemeRoot } from '../platform/theme';

beforeAll(() => {
  installMantineTestShims();
  initTextResource();
  repairTabKey(window);
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

const focusedName = () => document.activeElement?.textContent ?? null;

/** A key pressed on the focused element; answers whether the page left the engine its own move. */
function press(init: KeyboardEventInit): boolean {
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  (document.activeElement ?? document.body).dispatchEvent(event);
  return !event.defaultPrevented;
}

async function openDialog() {
  render(
    <ThemeRoot>
      <Modal opened onClose={() => {}} title="Dialog" transitionProps={{ duration: 0 }}>
        <Button data-autofocus>First</Button>
        <Button>Second</Button>
        <Button>Last</Button>
      </Modal>
    </ThemeRoot>,
  );
  await vi.waitFor(() => expect(focusedName()).toBe('First'));
}

const SHIFT_TAB_OF_THE_ENGINE = { key: 'Unidentified', code: 'Tab', shiftKey: true };

describe('Tab and Shift+Tab in an open dialog', () => {
  it.each([
    ['Shift+Tab as the engine reports it, from the first button', [SHIFT_TAB_OF_THE_ENGINE], 'Last'],
    [
      'Shift+Tab as the engine reports it, three times',
      [SHIFT_TAB_OF_THE_ENGINE, SHIFT_TAB_OF_THE_ENGINE, SHIFT_TAB_OF_THE_ENGINE],
      'First',
    ],
    ['Shift+Tab', [{ key: 'Tab', code: 'Tab', shiftKey: true }], 'Last'],
    [
      'Tab, three times',
      [
        { key: 'Tab', code: 'Tab' },
        { key: 'Tab', code: 'Tab' },
        { key: 'Tab', code: 'Tab' },
      ],
      'First',
    ],
    ['Tab then Shift+Tab as the engine reports it', [{ key: 'Tab', code: 'Tab' }, SHIFT_TAB_OF_THE_ENGINE], 'First'],
  ])('%s: the focus stays in the dialog', async (_name, keys, focused) => {
    await openDialog();
    const leftToEngine = keys.map((init) => press(init));
    expect([leftToEngine, focusedName()]).toEqual([keys.map(() => false), focused]);
  });

  it('another key the engine does not name stays unnamed', () => {
    const seen = vi.fn();
    window.addEventListener('keydown', (event) => seen(event.key), { once: true });
    press({ key: 'Unidentified', code: 'F13' });
    expect(seen).toHaveBeenCalledWith('Unidentified');
  });
});

describe('the buttons of the question about texts not stored', () => {
  it.each([
    [480, 'stacked'],
    [1100, 'row'],
  ])('at %i px (%s) Tab goes keep, copy, lose', async (width, layout) => {
    vi.spyOn(window, 'matchMedia').mockImplementation((query: string) => {
      const max = /max-width: ([\d.]+)px/.exec(query);
      return fixedMediaQuery(query, max !== null && width <= Number(max[1]));
    });
    await i18n.changeLanguage('en');
    render(
      <I18nextProvider i18n={i18n}>
        <ThemeRoot>
          <UnstoredTextDialog
            question={{ id: 1, kind: 'window', notes: [{ id: 'a', title: 'Plan', reason: 'diskRefused', detail: '' }] }}
            onAnswer={() => {}}
            textsOf={() => []}
          />
        </ThemeRoot>
      </I18nextProvider>,
    );
    await vi.waitFor(() => expect(focusedName()).toBe('Keep open'));
    expect(document.querySelector('[data-modal-action-row]')?.getAttribute('data-modal-action-row')).toBe(layout);
    const stops = [focusedName()];
    for (let i = 0; i < 3; i += 1) {
      press({ key: 'Tab', code: 'Tab' });
      stops.push(focusedName());
    }
    expect(stops).toEqual(['Keep open', 'Copy the text', 'Close and lose the text', 'Keep open']);
  });
});

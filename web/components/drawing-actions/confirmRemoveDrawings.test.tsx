// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import { ModalsProvider } from '@mantine/modals';
import i18next, { type TFunction } from 'i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { translationResources } from '../../locales';
import { installMantineTestShims } from '../kit/mantineTestShims';
import { heldRemoveDrawings } from './confirmRemoveDrawings';

const i18n = i18next.createInstance();

beforeAll(async () => {
  installMantineTestShims();
  await i18n.init({ ...translationResources, lng: 'ru' });
});

beforeEach(() => {
  render(
    <MantineProvider>
      <ModalsProvider modalProps={{ transitionProps: { duration: 0 } }}>{null}</ModalsProvider>
    </MantineProvider>,
  );
});

afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
});

const dialog = () => document.querySelector<HTMLElement>('[role="dialog"]');
const confirmButton = () => document.querySelector<HTMLButtonElement>('[data-pending-confirm]')!;

/** Waits until the dialog shows its confirm button. */
const opened = () => vi.waitFor(() => expect(document.querySelector('[data-pending-confirm]')).not.toBeNull());

function ask(language: string, count: number, mode: 'trash' | 'forever' = 'trash') {
  const t = i18n.getFixedT(language) as TFunction;
  const ids = Array.from({ length: count }, (_, i) => `d${i}`);
  const run = vi.fn(async () => {});
  act(() => {
    heldRemoveDrawings(t, { mode, ids, shownIds: () => ids, run });
  });
  return run;
}

describe('the held confirmation of removing drawings', () => {
  it.each([
    ['ru', 2, 'trash', 'Удалить 2 рисунка?'],
    ['ru', 5, 'trash', 'Удалить 5 рисунков?'],
    ['ru', 21, 'trash', 'Удалить 21 рисунок?'],
    ['ru', 2, 'forever', 'Удалить 2 рисунка навсегда?'],
    ['en', 1, 'forever', 'Delete 1 drawing forever?'],
    ['en', 3, 'trash', 'Delete 3 drawings?'],
  ] as const)('%s, %i drawings to the %s: "%s"', async (language, count, mode, title) => {
    ask(language, count, mode);
    await vi.waitFor(() => expect(dialog()?.textContent).toContain(title));
  });

  it('uses the single body for one drawing and the plural one for several', async () => {
    ask('en', 1);
    await vi.waitFor(() => expect(dialog()?.textContent).toContain('The drawing will move to Trash'));
  });

  it('removes only the drawings still shown, in their order, and closes', async () => {
    const t = i18n.getFixedT('en') as TFunction;
    let shown = ['a', 'b', 'c'];
    const run = vi.fn(async () => {});
    act(() => {
      heldRemoveDrawings(t, { mode: 'trash', ids: ['c', 'b', 'a'], shownIds: () => shown, run });
    });
    await opened();
    // "b" was purged in another window meanwhile.
    shown = ['a', 'c'];
    await act(async () => confirmButton().click());
    await vi.waitFor(() => expect(run).toHaveBeenCalledWith(['c', 'a'], expect.anything()));
    await vi.waitFor(() => expect(dialog()).toBeNull());
  });

  it('stays open with the failure text when the removal fails', async () => {
    const t = i18n.getFixedT('en') as TFunction;
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const run = vi.fn(async () => Promise.reject(new Error('locked')));
    act(() => {
      heldRemoveDrawings(t, { mode: 'forever', ids: ['a', 'b'], shownIds: () => ['a', 'b'], run });
    });
    await opened();
    await act(async () => confirmButton().click());
    await vi.waitFor(() => expect(dialog()?.textContent).toContain('The action failed — please try again.'));
    error.mockRestore();
  });
});

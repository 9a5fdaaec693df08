// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import { ModalsProvider } from '@mantine/modals';
import type { TFunction } from 'i18next';
import { afterEach, beforeAll, beforeEach, expect, it, vi } from 'vitest';
import { installMantineTestShims } from '../kit/mantineTestShims';
import { heldDeleteNotes } from './confirmDeleteNotes';

const t = ((key: string, options?: { count?: number }) =>
  options?.count === undefined ? key : `${key}:${options.count}`) as unknown as TFunction;

beforeAll(installMantineTestShims);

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

/** Escape where the focus is (the dialog traps it). */
function pressEscape(): void {
  (document.activeElement ?? document.body).dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
}

/** Waits until the dialog shows its confirm button. */
const opened = () => vi.waitFor(() => expect(document.querySelector('[data-pending-confirm]')).not.toBeNull());

it('acts only on the notes still listed when confirmed, then closes', async () => {
  let listed = ['a', 'b', 'c'];
  const run = vi.fn(async () => {});
  act(() => {
    heldDeleteNotes(t, { kind: 'trash', ids: ['a', 'b'], listedIds: () => listed, run });
  });
  await vi.waitFor(() => expect(dialog()?.textContent).toContain('deleteConfirm.bulkTitle:2'));
  expect(dialog()?.textContent).toContain('deleteConfirm.bulkBody');
  // Note "a" went to the trash from another window meanwhile.
  listed = ['b', 'c'];
  await act(async () => confirmButton().click());
  await vi.waitFor(() => expect(run).toHaveBeenCalledWith(['b'], expect.anything()));
  await vi.waitFor(() => expect(dialog()).toBeNull());
});

it('does nothing when none of them is listed any more', async () => {
  const run = vi.fn(async () => {});
  act(() => {
    heldDeleteNotes(t, { kind: 'forever', ids: ['a'], listedIds: () => [], run });
  });
  await vi.waitFor(() => expect(dialog()?.textContent).toContain('deleteForeverConfirm.bulkTitle:1'));
  expect(dialog()?.textContent).toContain('deleteForeverConfirm.body');
  await act(async () => confirmButton().click());
  // With nothing left to delete the dialog just closes.
  await vi.waitFor(() => expect(dialog()).toBeNull());
  expect(run).not.toHaveBeenCalled();
});

it('stays open while running, refuses Escape, and shows the failure to retry', async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  let fail!: (error: Error) => void;
  const run = vi.fn(
    () =>
      new Promise<void>((_resolve, reject) => {
        fail = reject;
      }),
  );
  act(() => {
    heldDeleteNotes(t, { kind: 'trash', ids: ['a', 'b'], listedIds: () => ['a', 'b'], run });
  });
  await opened();
  await act(async () => confirmButton().click());
  await vi.waitFor(() => expect(confirmButton().hasAttribute('data-loading')).toBe(true));
  await act(async () => {
    pressEscape();
  });
  expect(dialog()).not.toBeNull();
  await act(async () => fail(new Error('database is locked')));
  await vi.waitFor(() => expect(document.querySelector('[data-pending-confirm-error]')?.textContent).toBe('places.confirmFailed'));
  // Still open: the Escape pressed while it ran closed nothing.
  expect(dialog()).not.toBeNull();
  expect(run).toHaveBeenCalledTimes(1);
});

it('closes on Escape while nothing runs, without deleting', async () => {
  const run = vi.fn(async () => {});
  act(() => {
    heldDeleteNotes(t, { kind: 'trash', ids: ['a', 'b'], listedIds: () => ['a', 'b'], run });
  });
  await opened();
  await act(async () => {
    pressEscape();
  });
  await vi.waitFor(() => expect(dialog()).toBeNull());
  expect(run).not.toHaveBeenCalled();
});

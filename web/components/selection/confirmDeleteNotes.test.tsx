// @vitest-environment jsdom
import { MantineProvider } from '@mantine/core';
import { ModalsProvider } from '@mantine/modals';
import type { TFunction } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, expect, it, vi } from 'vitest';
import { installMantineTestShims } from '../kit/mantineTestShims';
import { heldDeleteNotes } from './confirmDeleteNotes';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const t = ((key: string, options?: { count?: number }) =>
  options?.count === undefined ? key : `${key}:${options.count}`) as unknown as TFunction;

let root: Root;
let container: HTMLElement;

beforeAll(installMantineTestShims);

beforeEach(() => {
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
  act(() =>
    root.render(
      <MantineProvider>
        <ModalsProvider modalProps={{ transitionProps: { duration: 0 } }}>{null}</ModalsProvider>
      </MantineProvider>,
    ),
  );
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
  document.body.innerHTML = '';
});

const dialog = () => document.querySelector<HTMLElement>('[role="dialog"]');
const confirmButton = () => document.querySelector<HTMLButtonElement>('[data-pending-confirm]')!;

/** Escape where the focus is (the dialog traps it). */
function pressEscape(): void {
  (document.activeElement ?? document.body).dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
}

async function settle(): Promise<void> {
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
}

it('acts only on the notes still listed when confirmed, then closes', async () => {
  let listed = ['a', 'b', 'c'];
  const run = vi.fn(async () => {});
  act(() => {
    heldDeleteNotes(t, { kind: 'trash', ids: ['a', 'b'], listedIds: () => listed, run });
  });
  await settle();
  expect(dialog()?.textContent).toContain('deleteConfirm.bulkTitle:2');
  expect(dialog()?.textContent).toContain('deleteConfirm.bulkBody');
  // Note "a" went to the trash from another window meanwhile.
  listed = ['b', 'c'];
  await act(async () => confirmButton().click());
  await settle();
  expect(run).toHaveBeenCalledWith(['b'], expect.anything());
  await vi.waitFor(() => expect(dialog()).toBeNull());
});

it('does nothing when none of them is listed any more', async () => {
  const run = vi.fn(async () => {});
  act(() => {
    heldDeleteNotes(t, { kind: 'forever', ids: ['a'], listedIds: () => [], run });
  });
  await settle();
  expect(dialog()?.textContent).toContain('deleteForeverConfirm.bulkTitle:1');
  expect(dialog()?.textContent).toContain('deleteForeverConfirm.body');
  await act(async () => confirmButton().click());
  await settle();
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
  await settle();
  await act(async () => confirmButton().click());
  await settle();
  expect(confirmButton().hasAttribute('data-loading')).toBe(true);
  await act(async () => {
    pressEscape();
  });
  await settle();
  expect(dialog()).not.toBeNull();
  await act(async () => fail(new Error('database is locked')));
  await settle();
  expect(document.querySelector('[data-pending-confirm-error]')?.textContent).toBe('places.confirmFailed');
  expect(dialog()).not.toBeNull();
  expect(run).toHaveBeenCalledTimes(1);
});

it('closes on Escape while nothing runs, without deleting', async () => {
  const run = vi.fn(async () => {});
  act(() => {
    heldDeleteNotes(t, { kind: 'trash', ids: ['a', 'b'], listedIds: () => ['a', 'b'], run });
  });
  await settle();
  await act(async () => {
    pressEscape();
  });
  await vi.waitFor(() => expect(dialog()).toBeNull());
  expect(run).not.toHaveBeenCalled();
});

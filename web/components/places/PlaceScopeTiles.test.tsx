// @vitest-environment jsdom
import { MantineProvider } from '@mantine/core';
import { act, cleanup, render as renderView, waitFor, type RenderResult } from '@testing-library/react';
import { afterEach, beforeAll, expect, it, vi } from 'vitest';
import { installMantineTestShims } from '../kit/mantineTestShims';
import type { FacetKind } from '../../domain/selection';
import { PlaceScopeTiles, type PlaceScopeTilesProps } from './PlaceScopeTiles';

/** The dialog on screen: the first render mounts it, the later ones give it new props. */
let view: RenderResult | null = null;

beforeAll(installMantineTestShims);

afterEach(() => {
  cleanup();
  view = null;
  document.body.innerHTML = '';
});

function render(over: Partial<PlaceScopeTilesProps> = {}) {
  const props: PlaceScopeTilesProps = {
    opened: true,
    onClose: vi.fn(),
    title: 'Empty trash?',
    body: 'Forever.',
    tiles: [
      { entity: 'note', glyph: 1, label: 'Notes', count: 2 },
      { entity: 'task', glyph: 2, label: 'Tasks', count: 3 },
      { entity: 'drawing', glyph: 3, label: 'Drawings', count: 0 },
    ],
    confirmLabel: (count) => `Delete (${count})`,
    cancelLabel: 'Cancel',
    confirmColor: 'red',
    failureText: 'Failed to clear: Tasks — please try again.',
    onConfirm: vi.fn(async () => {}),
    ...over,
  };
  const ui = (
    <MantineProvider>
      <PlaceScopeTiles {...props} />
    </MantineProvider>
  );
  if (view === null) view = renderView(ui);
  else view.rerender(ui);
  return props;
}

const tile = (kind: FacetKind) => document.querySelector<HTMLButtonElement>(`[data-place-scope-tile="${kind}"]`)!;
const confirm = () => document.querySelector<HTMLButtonElement>('[data-pending-confirm]')!;

it('starts with every tile that holds something selected and counts them in the confirm label', () => {
  render();
  expect([tile('note').getAttribute('aria-checked'), tile('task').getAttribute('aria-checked'), tile('drawing').disabled]).toEqual([
    'true',
    'true',
    true,
  ]);
  expect(tile('task').getAttribute('aria-label')).toBe('Tasks: 3');
  expect(confirm().textContent).toBe('Delete (5)');
  act(() => tile('task').click());
  expect(confirm().textContent).toBe('Delete (2)');
  act(() => tile('note').click());
  expect(confirm().disabled).toBe(true);
});

it('confirms with the selected kinds and closes on success', async () => {
  const props = render();
  act(() => tile('note').click());
  await act(async () => confirm().click());
  await waitFor(() => expect(props.onClose).toHaveBeenCalled());
  expect(props.onConfirm).toHaveBeenCalledWith(new Set(['task']));
});

it('a failed action keeps the modal open with the failure text', async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const props = render({ onConfirm: vi.fn(async () => Promise.reject(new Error('tasks broke'))) });
  await act(async () => confirm().click());
  await waitFor(() =>
    expect(document.querySelector('[data-pending-confirm-error]')?.textContent).toBe('Failed to clear: Tasks — please try again.'),
  );
  expect(props.onClose).not.toHaveBeenCalled();
});

it('keeps the counts of the confirm while the action empties what they counted, until it opens again', async () => {
  let finish: () => void = () => {};
  const props = render({ onConfirm: vi.fn(() => new Promise<void>((resolve) => (finish = resolve))) });
  await act(async () => confirm().click());
  const emptied = props.tiles.map((t) => ({ ...t, count: 0 }));
  // The lists behind the dialog are read again while the action runs.
  render({ ...props, tiles: emptied });
  const shown = () => [tile('note').getAttribute('aria-label'), tile('task').getAttribute('aria-label'), confirm().textContent];
  expect(shown()).toEqual(['Notes: 2', 'Tasks: 3', 'Delete (5)']);
  await act(async () => finish());
  await waitFor(() => expect(props.onClose).toHaveBeenCalled());
  render({ ...props, tiles: emptied, opened: false });
  render({ ...props, tiles: [{ entity: 'note', glyph: 1, label: 'Notes', count: 4 }, ...emptied.slice(1)], opened: true });
  await waitFor(() => expect(tile('note').getAttribute('aria-label')).toBe('Notes: 4'));
});

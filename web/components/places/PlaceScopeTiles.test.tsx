// @vitest-environment jsdom
import { MantineProvider } from '@mantine/core';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, expect, it, vi } from 'vitest';
import { installMantineTestShims } from '../kit/mantineTestShims';
import type { FacetKind } from '../../domain/selection';
import { PlaceScopeTiles, type PlaceScopeTilesProps } from './PlaceScopeTiles';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let container: HTMLElement;

beforeAll(installMantineTestShims);

beforeEach(() => {
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
});

afterEach(() => {
  act(() => root.unmount());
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
  act(() =>
    root.render(
      <MantineProvider>
        <PlaceScopeTiles {...props} />
      </MantineProvider>,
    ),
  );
  return props;
}

const tile = (kind: FacetKind) => document.querySelector<HTMLButtonElement>(`[data-place-scope-tile="${kind}"]`)!;
const confirm = () => document.querySelector<HTMLButtonElement>('[data-pending-confirm]')!;
const settle = () => act(async () => new Promise((resolve) => setTimeout(resolve, 0)));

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
  await settle();
  expect(props.onConfirm).toHaveBeenCalledWith(new Set(['task']));
  expect(props.onClose).toHaveBeenCalled();
});

it('a failed action keeps the modal open with the failure text', async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const props = render({ onConfirm: vi.fn(async () => Promise.reject(new Error('tasks broke'))) });
  await act(async () => confirm().click());
  await settle();
  expect(document.querySelector('[data-pending-confirm-error]')?.textContent).toBe('Failed to clear: Tasks — please try again.');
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
  await settle();
  expect(props.onClose).toHaveBeenCalled();
  render({ ...props, tiles: emptied, opened: false });
  render({ ...props, tiles: [{ entity: 'note', glyph: 1, label: 'Notes', count: 4 }, ...emptied.slice(1)], opened: true });
  await settle();
  expect(tile('note').getAttribute('aria-label')).toBe('Notes: 4');
});

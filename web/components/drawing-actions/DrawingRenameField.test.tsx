// @vitest-environment jsdom
import { MantineProvider } from '@mantine/core';
import { act, cleanup, render as renderView } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { DrawingsStoreProvider, type DrawingRuntime } from '../../stores/drawings-store';
import { installMantineTestShims } from '../kit/mantineTestShims';
import { DrawingRenameField, type DrawingRenameFieldProps } from './DrawingRenameField';

let renameDrawing: ReturnType<typeof vi.fn<(id: string, title: string) => Promise<void>>>;

beforeAll(installMantineTestShims);

beforeEach(() => {
  renameDrawing = vi.fn<(id: string, title: string) => Promise<void>>(async () => {});
});

afterEach(cleanup);

function render(props: Partial<DrawingRenameFieldProps> = {}) {
  const state = { drawingsById: new Map([['d1', { id: 'd1', title: 'Stored title' }]]) };
  const runtime = { drawingsStore: { getState: () => state, subscribe: () => () => {}, renameDrawing } } as unknown as DrawingRuntime;
  const onPageKey = vi.fn();
  const onRowClick = vi.fn();
  const { container } = renderView(
    <MantineProvider>
      <DrawingsStoreProvider runtime={runtime}>
        <div onKeyDown={onPageKey} onClick={onRowClick}>
          <DrawingRenameField drawingId="d1" {...props} />
        </div>
      </DrawingsStoreProvider>
    </MantineProvider>,
  );
  return { input: container.querySelector<HTMLInputElement>('input[data-drawing-rename]')!, onPageKey, onRowClick };
}

function type(input: HTMLInputElement, text: string) {
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

const key = (input: HTMLInputElement, name: string) =>
  act(() => void input.dispatchEvent(new KeyboardEvent('keydown', { key: name, bubbles: true, cancelable: true })));

describe('renaming a drawing in place', () => {
  it('starts from the stored title, focused', () => {
    const { input } = render();
    expect(input.value).toBe('Stored title');
    expect(document.activeElement).toBe(input);
  });

  it('commits the trimmed text once for Enter and the blur that follows, keeping keys off the page', () => {
    const onDone = vi.fn();
    const { input, onPageKey } = render({ onDone });
    type(input, '  New name  ');
    key(input, 'Enter');
    act(() => input.blur());
    expect(renameDrawing).toHaveBeenCalledTimes(1);
    expect(renameDrawing).toHaveBeenCalledWith('d1', 'New name');
    expect(onDone).toHaveBeenCalledTimes(1);
    expect(onPageKey).not.toHaveBeenCalled();
  });

  it('cancels on Escape without renaming, and the blur after it changes nothing', () => {
    const onCancel = vi.fn();
    const { input } = render({ onCancel, initialTitle: 'Given' });
    expect(input.value).toBe('Given');
    type(input, 'Other');
    key(input, 'Escape');
    act(() => input.blur());
    expect(onCancel).toHaveBeenCalledTimes(1);
    expect(renameDrawing).not.toHaveBeenCalled();
  });

  it('hands the text to its owner when one commits, and keeps clicks inside the field', () => {
    const onCommit = vi.fn();
    const { input, onRowClick } = render({ onCommit });
    act(() => input.click());
    type(input, '');
    act(() => input.blur());
    expect(onCommit).toHaveBeenCalledWith('d1', '');
    expect(renameDrawing).not.toHaveBeenCalled();
    expect(onRowClick).not.toHaveBeenCalled();
  });
});

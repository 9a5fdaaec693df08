// @vitest-environment jsdom
// The management pages' shell: the field names a new entry with Enter or the create button only
// while the name can be created, the hint shows just then, and a page without creation (colours)
// has neither button nor hint.
import { MantineProvider } from '@mantine/core';
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { installMantineTestShims } from '../mantineTestShims';
import { ManagementPage, type ManagementCreate } from './ManagementPage';

beforeAll(() => installMantineTestShims());

afterEach(cleanup);

function show(options: { create?: ManagementCreate; search?: string; onSearchChange?: (text: string) => void }): HTMLElement {
  return render(
    <MantineProvider>
      <ManagementPage
        pageAttribute="data-things-management"
        title="Things"
        editMode={false}
        editModeLabels={{ on: 'Edit', off: 'Done' }}
        onToggleEditMode={() => {}}
        editModeTestId="things-edit-mode"
        search={options.search ?? 'new thing'}
        onSearchChange={options.onSearchChange ?? (() => {})}
        searchPlaceholder="Find a thing"
        searchAttribute="data-thing-input"
        {...(options.create === undefined ? {} : { create: options.create })}
        listAttribute="data-things-list"
        list={<div className="manageEmpty">No things</div>}
      >
        <div data-page-dialog="" />
      </ManagementPage>
    </MantineProvider>,
  ).container;
}

const pressEnter = (input: HTMLInputElement) =>
  act(() => {
    input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
  });

describe('ManagementPage', () => {
  it.each([
    { name: 'a name that can be created', enabled: true, creates: 2, hint: 'Enter creates «new thing»' },
    { name: 'a name that cannot be created', enabled: false, creates: 0, hint: null },
  ])('Enter and the create button with $name', ({ enabled, creates, hint }) => {
    const onCreate = vi.fn();
    const page = show({ create: { label: 'Create', enabled, onCreate, testId: 'things-create', hint: 'Enter creates «new thing»' } });
    const input = page.querySelector<HTMLInputElement>('[data-thing-input]');
    expect(input).not.toBeNull();
    pressEnter(input!);
    const button = page.querySelector<HTMLButtonElement>('[data-testid="things-create"]');
    expect(button?.disabled).toBe(!enabled);
    act(() => button?.click());
    expect(onCreate).toHaveBeenCalledTimes(creates);
    expect(page.querySelector('.manageHint')?.textContent ?? null).toBe(hint);
  });

  it('without creation has no button, no hint, and Enter does nothing', () => {
    const page = show({});
    const input = page.querySelector<HTMLInputElement>('[data-thing-input]')!;
    const enter = new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true });
    act(() => {
      input.dispatchEvent(enter);
    });
    expect(enter.defaultPrevented).toBe(false);
    expect(page.querySelector('[data-testid="things-create"]')).toBeNull();
    expect(page.querySelector('.manageHint')).toBeNull();
  });

  it('lays out the page: title, list and the page’s own dialogs; the clear button empties the field', () => {
    const onSearchChange = vi.fn();
    const page = show({ onSearchChange });
    const shell = page.querySelector('[data-things-management]');
    expect(shell?.querySelector('.manageTitle')?.textContent).toBe('Things');
    expect(shell?.querySelector('[data-things-list] .manageEmpty')?.textContent).toBe('No things');
    expect(shell?.querySelector('[data-page-dialog]')).not.toBeNull();
    act(() => page.querySelector<HTMLButtonElement>('.manageCreateRow .mantine-CloseButton-root')?.click());
    expect(onSearchChange).toHaveBeenCalledWith('');
  });
});

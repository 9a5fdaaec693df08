// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import type { KeyboardEvent as ReactKeyboardEvent } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { isFindShortcut } from '../place/latinKey';
import { useWorkspaceShortcuts, type WorkspaceShortcutActions } from './useWorkspaceShortcuts';

afterEach(cleanup);

/** A page with the shortcuts, a recorder field and a list frame that, like the place frame, focuses its search on Ctrl+F. */
function Page({ actions }: { actions: WorkspaceShortcutActions }) {
  useWorkspaceShortcuts(actions);
  const onFrameKeyDown = (event: ReactKeyboardEvent) => {
    if (event.defaultPrevented || !isFindShortcut(event, false)) return;
    event.preventDefault();
    document.getElementById('search')?.focus();
  };
  return (
    <div>
      <input id="recorder" data-hotkey-recorder="" />
      <main onKeyDown={onFrameKeyDown}>
        <input id="search" />
        <button id="row" type="button" />
      </main>
    </div>
  );
}

function mount(overrides: Partial<WorkspaceShortcutActions> = {}) {
  const actions = {
    findInActivePanel: vi.fn(() => false),
    hasHistoryPanel: true,
    goBack: vi.fn(),
    goForward: vi.fn(),
    splitGroup: vi.fn(),
    ...overrides,
  };
  render(<Page actions={actions} />);
  return actions;
}

function press(targetId: string, init: KeyboardEventInit): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  const target = document.getElementById(targetId) as HTMLElement;
  target.focus();
  act(() => {
    target.dispatchEvent(event);
  });
  return event;
}

describe('useWorkspaceShortcuts', () => {
  it('splits on Ctrl+\\ and steps through the history on Alt+arrows', () => {
    const actions = mount();
    expect(press('row', { key: '\\', code: 'Backslash', ctrlKey: true }).defaultPrevented).toBe(true);
    expect(press('row', { key: 'ArrowLeft', code: 'ArrowLeft', altKey: true }).defaultPrevented).toBe(true);
    expect(press('row', { key: 'ArrowRight', code: 'ArrowRight', altKey: true }).defaultPrevented).toBe(true);
    expect(actions.splitGroup).toHaveBeenCalledTimes(1);
    expect(actions.goBack).toHaveBeenCalledTimes(1);
    expect(actions.goForward).toHaveBeenCalledTimes(1);
  });

  it('leaves Alt+arrows alone while no panel is shown', () => {
    const actions = mount({ hasHistoryPanel: false });
    expect(press('row', { key: 'ArrowLeft', code: 'ArrowLeft', altKey: true }).defaultPrevented).toBe(false);
    expect(actions.goBack).not.toHaveBeenCalled();
  });

  it('leaves every press to a shortcut recorder field', () => {
    const actions = mount({ findInActivePanel: vi.fn(() => true) });
    expect(press('recorder', { key: '\\', code: 'Backslash', ctrlKey: true }).defaultPrevented).toBe(false);
    press('recorder', { key: 'f', code: 'KeyF', ctrlKey: true });
    press('recorder', { key: 'ArrowLeft', code: 'ArrowLeft', altKey: true });
    expect(actions.splitGroup).not.toHaveBeenCalled();
    expect(actions.findInActivePanel).not.toHaveBeenCalled();
    expect(actions.goBack).not.toHaveBeenCalled();
  });

  it('Ctrl+F opens a panel’s find and keeps the focus out of the list’s search field', () => {
    const actions = mount({ findInActivePanel: vi.fn(() => true) });
    expect(press('row', { key: 'f', code: 'KeyF', ctrlKey: true }).defaultPrevented).toBe(true);
    expect(actions.findInActivePanel).toHaveBeenCalledTimes(1);
    expect(document.activeElement?.id).toBe('row');
  });

  it('Ctrl+F with no panel to search goes on to the list, which focuses its search field', () => {
    mount();
    press('row', { key: 'а', code: 'KeyF', ctrlKey: true });
    expect(document.activeElement?.id).toBe('search');
  });
});

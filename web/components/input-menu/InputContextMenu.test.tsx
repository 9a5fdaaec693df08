// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installMantineTestShims } from '../kit/mantineTestShims';
import { InputContextMenu } from './InputContextMenu';
import { inputMenuEntries, menuFieldOf } from './inputMenuField';

const execCommand = vi.fn((_command: string) => true);

beforeAll(() => {
  installMantineTestShims();
  // The test document has no editing commands; record what the menu asks for.
  Object.defineProperty(document, 'execCommand', { configurable: true, value: execCommand });
});

beforeEach(() => {
  execCommand.mockClear();
  const fields = document.createElement('div');
  fields.innerHTML = `
    <input id="text" value="hello world" />
    <input id="locked" value="fixed" readonly />
    <input id="box" type="checkbox" />
    <textarea id="area">lines</textarea>
    <div class="cm-editor"><textarea id="code"></textarea></div>
    <p id="plain">text</p>`;
  document.body.append(fields);
  render(
    <MantineProvider>
      <InputContextMenu />
    </MantineProvider>,
  );
});

afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
});

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;
const menu = () => document.querySelector('[data-input-context-menu]');
const item = (command: string) => document.querySelector<HTMLButtonElement>(`[data-input-menu-item="${command}"]`);

function rightClick(id: string): MouseEvent {
  const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 40, clientY: 30, button: 2 });
  act(() => {
    byId(id).dispatchEvent(event);
  });
  return event;
}

describe('which elements get the text menu', () => {
  it.each([
    ['a text input', 'text', true],
    ['a text area', 'area', true],
    ['a check box', 'box', false],
    ['a field inside a code editor', 'code', false],
    ['a paragraph', 'plain', false],
  ])('%s', (_, id, expected) => {
    expect(menuFieldOf(byId(id)) !== null).toBe(expected);
  });
});

describe('inputMenuEntries', () => {
  const field = (readOnly: boolean, disabled = false) => ({ readOnly, disabled });
  it.each([
    ['editable, with a selection', field(false), { start: 0, end: 5 }, { cut: true, copy: true, paste: true, selectAll: true }],
    ['editable, caret only', field(false), { start: 3, end: 3 }, { cut: false, copy: false, paste: true, selectAll: true }],
    ['read-only, with a selection', field(true), { start: 0, end: 5 }, { cut: false, copy: true, paste: false, selectAll: true }],
    ['disabled, without a selection range', field(false, true), null, { cut: false, copy: false, paste: false, selectAll: true }],
  ])('%s', (_, f, selection, expected) => {
    expect(inputMenuEntries(f, selection)).toEqual(expected);
  });
});

describe('InputContextMenu', () => {
  it('opens on a right click in a field, instead of the web view’s menu, with the entries that apply', () => {
    byId<HTMLInputElement>('text').setSelectionRange(0, 5);
    const event = rightClick('text');
    expect(event.defaultPrevented).toBe(true);
    expect(menu()).not.toBeNull();
    expect([item('cut')?.disabled, item('copy')?.disabled, item('paste')?.disabled, item('selectAll')?.disabled]).toEqual([
      false,
      false,
      false,
      false,
    ]);
  });

  it('offers only copy and select all in a read-only field without a selection', () => {
    rightClick('locked');
    expect([item('cut')?.disabled, item('copy')?.disabled, item('paste')?.disabled, item('selectAll')?.disabled]).toEqual([
      true,
      true,
      true,
      false,
    ]);
  });

  it('stays closed for check boxes, code editors and plain text', () => {
    for (const id of ['box', 'code', 'plain']) {
      expect(rightClick(id).defaultPrevented).toBe(false);
      expect(menu()).toBeNull();
    }
  });

  it('runs the document’s copy on the selection the field had, then closes', () => {
    const text = byId<HTMLInputElement>('text');
    text.setSelectionRange(6, 11);
    rightClick('text');
    text.setSelectionRange(0, 0); // the menu took the focus
    act(() => item('copy')?.click());
    expect(execCommand).toHaveBeenCalledWith('copy');
    expect([text.selectionStart, text.selectionEnd]).toEqual([6, 11]);
    expect(document.activeElement).toBe(text);
    expect(menu()).toBeNull();
  });

  it('selects the whole field', () => {
    rightClick('area');
    act(() => item('selectAll')?.click());
    const area = byId<HTMLTextAreaElement>('area');
    expect([area.selectionStart, area.selectionEnd]).toEqual([0, 5]);
    expect(execCommand).not.toHaveBeenCalled();
  });

  it('leaves a right click soon after a touch to the long press', () => {
    act(() => {
      byId('text').dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, pointerType: 'touch', pointerId: 7, button: 0 }));
      byId('text').dispatchEvent(new PointerEvent('pointerup', { bubbles: true, pointerType: 'touch', pointerId: 7, button: 0 }));
    });
    expect(rightClick('text').defaultPrevented).toBe(true);
    expect(menu()).toBeNull();
  });

  it('opens after a touch held still on a field, at the pressed point', () => {
    vi.useFakeTimers();
    try {
      act(() => {
        byId('area').dispatchEvent(
          new PointerEvent('pointerdown', { bubbles: true, pointerType: 'touch', pointerId: 3, button: 0, clientX: 12, clientY: 14 }),
        );
      });
      expect(menu()).toBeNull();
      act(() => vi.advanceTimersByTime(260));
      expect(menu()).not.toBeNull();
      expect(document.querySelector<HTMLElement>('.rowContextMenuAnchor')?.style.left).toBe('12px');
    } finally {
      vi.useRealTimers();
    }
  });
});

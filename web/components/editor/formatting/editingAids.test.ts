// @vitest-environment jsdom
import { history, undo } from '@codemirror/commands';
import { runScopeHandlers } from '@codemirror/view';
import { describe, expect, it } from 'vitest';
import { formatKeymap } from './formatKeymap';
import { barBounds, formattingBarPosition } from './formattingBarPosition';
import { homeKey } from './homeKey';
import { latinShortcutShim } from './latinShortcutShim';
import { listTab } from './listTab';
import { markedOf, testEditor } from './testEditor';
import { undoTypeBoundary } from './undoBoundary';

function key(view: ReturnType<typeof testEditor>, init: KeyboardEventInit) {
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  view.contentDOM.dispatchEvent(event);
  return event.defaultPrevented;
}

describe('undo grouping', () => {
  it('undo after typing then deleting restores only the deletion', () => {
    const view = testEditor('¦', { extensions: [history(), undoTypeBoundary] });
    for (const ch of 'abc') view.dispatch(view.state.replaceSelection(ch), { userEvent: 'input.type' });
    const at = view.state.selection.main.head;
    view.dispatch({ changes: { from: at - 1, to: at }, userEvent: 'delete.backward' });
    view.dispatch({ changes: { from: at - 2, to: at - 1 }, userEvent: 'delete.backward' });
    expect(markedOf(view.state)).toBe('a¦');
    undo(view);
    expect(view.state.doc.toString().endsWith('abc')).toBe(true);
    undo(view);
    expect(view.state.doc.toString().endsWith('\n')).toBe(true);
    view.destroy();
  });
});

describe('shortcuts on a Russian layout', () => {
  it('Ctrl with the key that carries B makes the selection bold', () => {
    const view = testEditor('‹word›', { extensions: [formatKeymap, latinShortcutShim] });
    expect(key(view, { key: 'и', code: 'KeyB', ctrlKey: true })).toBe(true);
    expect(markedOf(view.state)).toBe('**‹word›**');
    view.destroy();
  });

  it('Ctrl+Shift with the digit row key sets a heading', () => {
    const view = testEditor('Hea¦d', { extensions: [formatKeymap, latinShortcutShim] });
    key(view, { key: '"', code: 'Digit2', ctrlKey: true, shiftKey: true });
    expect(markedOf(view.state)).toBe('## Hea¦d');
    view.destroy();
  });

  it('leaves presses without Ctrl alone', () => {
    const view = testEditor('‹word›', { extensions: [formatKeymap, latinShortcutShim] });
    expect(key(view, { key: 'и', code: 'KeyB' })).toBe(false);
    expect(markedOf(view.state)).toBe('‹word›');
    view.destroy();
  });
});

describe('Home and list Tab', () => {
  it('Home goes to the end of the prefix chain, then to the line start', () => {
    const view = testEditor('> - [ ] ta¦sk', { extensions: [homeKey] });
    runScopeHandlers(view, new KeyboardEvent('keydown', { key: 'Home' }), 'editor');
    expect(markedOf(view.state)).toBe('> - [ ] ¦task');
    runScopeHandlers(view, new KeyboardEvent('keydown', { key: 'Home' }), 'editor');
    expect(markedOf(view.state)).toBe('¦> - [ ] task');
    view.destroy();
  });

  it.each([
    ['indents a list item', '- one\n- tw¦o', false, '- one\n  - tw¦o', true],
    ['outdents a list item', '- one\n  - tw¦o', true, '- one\n- tw¦o', true],
    ['leaves plain text to the browser', 'pla¦in', false, 'pla¦in', false],
  ])('Tab %s', (_name, before, shift, after, handled) => {
    const view = testEditor(before, { extensions: [listTab] });
    expect(runScopeHandlers(view, new KeyboardEvent('keydown', { key: 'Tab', shiftKey: shift }), 'editor')).toBe(handled);
    expect(markedOf(view.state)).toBe(after);
    view.destroy();
  });
});

describe('formatting bar placement', () => {
  const windowBounds = { left: 0, top: 0, right: 1000, bottom: 800 };
  // A panel right of the list pane: its left edge at 400.
  const panel = { left: 400, top: 60, right: 1000, bottom: 800 };
  const bar = { width: 300, height: 40 };
  it.each([
    ['above the selection, centred', windowBounds, { left: 400, top: 300, right: 500, bottom: 320 }, { left: 300, top: 252 }],
    ['kept 8 px from the left edge', windowBounds, { left: 0, top: 300, right: 20, bottom: 320 }, { left: 8, top: 252 }],
    ['kept 8 px from the right edge', windowBounds, { left: 980, top: 300, right: 990, bottom: 320 }, { left: 692, top: 252 }],
    ['below when there is no room above', windowBounds, { left: 400, top: 30, right: 500, bottom: 50 }, { left: 300, top: 58 }],
    ['at the top when neither fits', windowBounds, { left: 400, top: 30, right: 500, bottom: 780 }, { left: 300, top: 8 }],
    [
      "inside the panel at a selection by the panel's left edge",
      panel,
      { left: 410, top: 300, right: 430, bottom: 320 },
      { left: 408, top: 252 },
    ],
    ["below when the panel's top leaves no room above", panel, { left: 600, top: 90, right: 700, bottom: 110 }, { left: 500, top: 118 }],
    ["at the panel's top when neither fits", panel, { left: 600, top: 90, right: 700, bottom: 780 }, { left: 500, top: 68 }],
  ])('%s', (_name, bounds, selection, place) => {
    expect(formattingBarPosition(selection, bar, bounds)).toEqual(place);
  });
});

describe('formatting bar bounds', () => {
  const windowBox = { left: 0, top: 0, right: 1100, bottom: 720 };
  // The panel of one note beside the list pane at the default window: 397 px wide.
  const panel = { left: 703, top: 40, right: 1100, bottom: 720 };
  it.each([
    ['a bar that fits in the panel stays in it', panel, 300, panel],
    ['a bar as wide as the panel less its margins still fits', panel, 381, panel],
    ['a bar wider than the panel takes the window: no button hidden', panel, 447, windowBox],
    ['a panel partly outside the window is clipped to it', { ...panel, right: 1300 }, 300, panel],
    ['no panel: the window', null, 300, windowBox],
  ] as const)('%s', (_name, within, width, bounds) => {
    expect(barBounds(within, windowBox, width)).toEqual(bounds);
  });
});

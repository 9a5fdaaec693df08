// @vitest-environment jsdom
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { longPressController } from './longPressController';
import { ROW_LONG_PRESS_IGNORE } from './useRowContextMenu';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

it('a touch that starts inside a text input of a row does not open the menu; one on a check box does', () => {
  document.body.innerHTML = '<div id="row"><input id="text" /><input id="check" type="checkbox" /><textarea id="area"></textarea></div>';
  const fired: string[] = [];
  let current = '';
  const controller = longPressController(() => ({ ignoreFrom: ROW_LONG_PRESS_IGNORE, onLongPress: () => fired.push(current) }));
  for (const id of ['text', 'check', 'area', 'row']) {
    current = id;
    controller.onPointerDown({
      pointerId: 1,
      pointerType: 'touch',
      button: 0,
      clientX: 0,
      clientY: 0,
      target: document.getElementById(id),
    });
    vi.advanceTimersByTime(300);
  }
  expect(fired).toEqual(['check', 'row']);
});

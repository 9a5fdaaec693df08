// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useCloseOnScroll } from './useCloseOnScroll';
import { touchMenuProps, useRowContextMenu, type RowMenuOpener } from './useRowContextMenu';

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  cleanup();
  vi.runAllTimers();
  vi.useRealTimers();
});

function Rows({ onOpen }: { onOpen: RowMenuOpener }) {
  const menu = useRowContextMenu({ onOpen });
  return (
    <div>
      {['a', 'b'].map((id) => (
        <div key={id} id={`row-${id}`} onContextMenu={(event) => menu.handleContextMenu(id, event)} {...touchMenuProps(menu.touchMenu, id)}>
          <input id={`input-${id}`} />
        </div>
      ))}
    </div>
  );
}

function pointer(type: string, target: Element, init: { x: number; y: number; pointerType?: string; pointerId?: number }) {
  // jsdom has no PointerEvent; a MouseEvent with the pointer fields serves React's handlers.
  const event = new MouseEvent(type, { bubbles: true, cancelable: true, clientX: init.x, clientY: init.y, button: 0 });
  Object.assign(event, { pointerId: init.pointerId ?? 1, pointerType: init.pointerType ?? 'touch' });
  target.dispatchEvent(event);
  return event;
}

describe('useRowContextMenu', () => {
  it('a right click opens the row menu at the pointer and keeps the web view menu away', () => {
    const opened: unknown[] = [];
    render(<Rows onOpen={(id, x, y) => opened.push([id, x, y])} />);
    const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 40, clientY: 70 });
    act(() => void document.getElementById('row-b')?.dispatchEvent(event));
    expect(opened).toEqual([['b', 40, 70]]);
    expect(event.defaultPrevented).toBe(true);
  });

  it('a touch held 250 ms opens the menu at the touch point and swallows the click that follows', () => {
    const opened: unknown[] = [];
    render(<Rows onOpen={(id, x, y) => opened.push([id, x, y])} />);
    const row = document.getElementById('row-a') as HTMLElement;
    let clicks = 0;
    row.addEventListener('click', () => (clicks += 1));
    act(() => void pointer('pointerdown', row, { x: 10, y: 20 }));
    act(() => void vi.advanceTimersByTime(250));
    expect(opened).toEqual([['a', 10, 20]]);
    act(() => void pointer('pointerup', row, { x: 10, y: 20 }));
    row.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, clientX: 12, clientY: 22 }));
    expect(clicks).toBe(0);
  });

  it('a touch that starts in a text input of a row opens nothing', () => {
    const opened: unknown[] = [];
    render(<Rows onOpen={(id) => opened.push(id)} />);
    act(() => void pointer('pointerdown', document.getElementById('input-a') as HTMLElement, { x: 0, y: 0 }));
    act(() => void vi.advanceTimersByTime(1000));
    expect(opened).toEqual([]);
  });
});

function Menu({ onClose }: { onClose: () => void }) {
  useCloseOnScroll(onClose);
  return (
    <div className="mantine-Menu-dropdown" id="dropdown">
      <div id="inside" />
    </div>
  );
}

describe('useCloseOnScroll', () => {
  it('closes on a scroll or wheel anywhere but inside the menu itself', () => {
    const onClose = vi.fn();
    const list = document.createElement('div');
    document.body.append(list);
    render(<Menu onClose={onClose} />);
    document.getElementById('inside')?.dispatchEvent(new Event('scroll'));
    document.getElementById('inside')?.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
    expect(onClose).not.toHaveBeenCalled();
    list.dispatchEvent(new Event('scroll'));
    expect(onClose).toHaveBeenCalledTimes(1);
    list.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
    expect(onClose).toHaveBeenCalledTimes(2);
    list.remove();
  });
});

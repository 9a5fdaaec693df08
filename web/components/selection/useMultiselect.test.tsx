// @vitest-environment jsdom
import { act, cleanup, render as renderView, type RenderResult } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useMultiselect, type Multiselect, type MultiselectOptions } from './useMultiselect';

let view: RenderResult;
let current: Multiselect;

afterEach(() => {
  cleanup();
});

function Probe(props: MultiselectOptions) {
  current = useMultiselect(props);
  return null;
}

const ORDER = ['p1', 'a', 'b', 'c'];

function render(over: Partial<MultiselectOptions> = {}, onPlain = vi.fn()) {
  const props: MultiselectOptions = {
    bucketOf: (id) => (ORDER.includes(id) ? ORDER : null),
    getAllIds: () => ORDER,
    rangeMode: 'add',
    onPlain,
    resetKey: 'k1',
    rows: ORDER,
    ...over,
  };
  view = renderView(<Probe {...props} />);
  return { props, onPlain };
}

const click = (id: string, mods: { ctrlKey?: boolean; shiftKey?: boolean; metaKey?: boolean } = {}) =>
  act(() => current.handleActivate(id, { ctrlKey: false, shiftKey: false, metaKey: false, ...mods } as never));
const selected = () => [...current.selectedIds].sort();

describe('useMultiselect in the notes place', () => {
  it('a plain click opens; Ctrl+click starts a selection; Shift adds the range in display order', () => {
    const { onPlain } = render();
    click('b');
    expect(onPlain).toHaveBeenCalledWith('b');
    expect(current.selectionMode).toBe(false);
    click('c', { ctrlKey: true });
    expect([current.selectionMode, selected()]).toEqual([true, ['c']]);
    click('p1', { shiftKey: true });
    expect(selected()).toEqual(['a', 'b', 'c', 'p1']);
    expect(current.liveRowIds).toEqual(['p1', 'a', 'b', 'c']);
    click('a');
    expect(selected()).toEqual(['b', 'c', 'p1']);
  });

  it('Cmd counts as Ctrl', () => {
    render();
    click('a', { metaKey: true });
    expect(selected()).toEqual(['a']);
  });

  it('select all, then again clears', () => {
    render();
    click('a', { ctrlKey: true });
    act(() => current.selectAll());
    expect(selected()).toEqual([...ORDER].sort());
    act(() => current.selectAll());
    expect([current.selectionMode, selected()]).toEqual([true, []]);
  });

  it('ends when the search key changes', () => {
    const { props } = render();
    click('a', { ctrlKey: true });
    view.rerender(<Probe {...props} resetKey="k2" />);
    expect(current.selectionMode).toBe(false);
  });

  it('ends when the listed ids change while selecting, not when they come back in another order', () => {
    const { props } = render();
    click('a', { ctrlKey: true });
    view.rerender(<Probe {...props} rows={[...ORDER].reverse()} />);
    expect(current.selectionMode).toBe(true);
    view.rerender(<Probe {...props} rows={['p1', 'a', 'b']} />);
    expect(current.selectionMode).toBe(false);
  });

  it('Escape ends it, except while the focus is in a text field', () => {
    render();
    const input = document.createElement('input');
    document.body.append(input);
    click('a', { ctrlKey: true });
    input.focus();
    act(() => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    expect(current.selectionMode).toBe(true);
    input.blur();
    act(() => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    expect(current.selectionMode).toBe(false);
    input.remove();
  });
});

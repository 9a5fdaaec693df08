import { describe, expect, it } from 'vitest';
import { createPanelFindHandles } from './panelFindHandles';

describe('the find panels Ctrl+F opens', () => {
  it.each([
    ['every shown panel is asked, the focused one last', ['a', 'b', 'c'], 'a', { a: true, b: true, c: true }, ['b', 'c', 'a'], true],
    ['without a focused panel, in order', ['a', 'b'], null, { a: true, b: true }, ['a', 'b'], true],
    ['a focused panel that is not shown is not asked', ['a'], 'z', { a: false, z: true }, ['a'], false],
    ['one panel that opens is enough', ['a', 'b'], 'b', { a: true, b: false }, ['a', 'b'], true],
  ])('%s', (_name, shown, focused, opens, askedOrder, anyOpened) => {
    const handles = createPanelFindHandles();
    const asked: string[] = [];
    for (const [identity, opened] of Object.entries(opens)) {
      handles.register(identity, {
        openFind: () => {
          asked.push(identity);
          return opened;
        },
      });
    }
    expect(handles.openFindIn(shown, focused)).toBe(anyOpened);
    expect(asked).toEqual(askedOrder);
  });
});

// @vitest-environment jsdom
// The scroll memory of a place's virtual list: the offset its scrolls reported is put back when the
// list comes back at its top (a new list, or the same one shown again), as far as the list reaches
// and further as it grows; a list scrolled to its top stays there, even when the page renders again
// before that scroll is reported.
import { act, cleanup, render } from '@testing-library/react';
import type { ListImperativeAPI } from 'react-window';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { PlatformAdapterProvider, type PlatformAdapter } from '../../platform/adapter';
import { useVirtualScroll, type ScrollMemory } from './useVirtualScroll';

const VIEW_HEIGHT = 600;

/**
 * A scrolled list as the engine keeps it: its offset stays within its content, and a scroll is
 * reported by an event at the start of the next frame, before the frame's animation callbacks.
 */
interface FakeList {
  readonly element: HTMLElement;
  contentHeight: number;
  /** Sets the offset without a scroll event, as the engine does for a list hidden and shown again. */
  reset(): void;
}

let frameCallbacks: Map<number, FrameRequestCallback>;
let unreported: Set<HTMLElement>;
let memory: ScrollMemory;

function fakeList(contentHeight: number): FakeList {
  const element = document.createElement('div');
  document.body.append(element);
  let offset = 0;
  const list: FakeList = {
    element,
    contentHeight,
    reset: () => {
      offset = 0;
    },
  };
  Object.defineProperty(element, 'scrollTop', {
    get: () => offset,
    set: (value: number) => {
      const next = Math.max(0, Math.min(value, list.contentHeight - VIEW_HEIGHT));
      if (next === offset) return;
      offset = next;
      unreported.add(element);
    },
  });
  return list;
}

/** The next frame: the scrolls since the last one are reported, then the animation callbacks run. */
function frame() {
  act(() => {
    const scrolled = [...unreported];
    unreported.clear();
    for (const element of scrolled) element.dispatchEvent(new Event('scroll'));
    const callbacks = [...frameCallbacks.values()];
    frameCallbacks.clear();
    for (const callback of callbacks) callback(performance.now());
  });
}

function Harness({ list }: { readonly list: FakeList }) {
  useVirtualScroll({
    listRef: { current: { element: list.element } as unknown as ListImperativeAPI },
    label: 'notes-grid',
    memory,
    memoryKey: 'notes:grid',
    scrollKey: 'notes',
    activeRowIndex: () => -1,
  });
  return null;
}

function show(list: FakeList) {
  return render(
    <PlatformAdapterProvider adapter={{} as unknown as PlatformAdapter}>
      <Harness list={list} />
    </PlatformAdapterProvider>,
  );
}

beforeEach(() => {
  // The restores' diagnostic lines.
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  frameCallbacks = new Map();
  unreported = new Set();
  memory = new Map();
  let next = 0;
  vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => {
    next += 1;
    frameCallbacks.set(next, callback);
    return next;
  });
  vi.stubGlobal('cancelAnimationFrame', (id: number) => frameCallbacks.delete(id));
});

afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

it.each([
  {
    name: 'scrolled to its top, the page rendering again before the scroll is reported',
    comeBack: (list: FakeList) => {
      list.element.scrollTop = 0;
      return list;
    },
    expected: 0,
  },
  {
    name: 'scrolled to its top and reported',
    comeBack: (list: FakeList) => {
      list.element.scrollTop = 0;
      frame();
      return list;
    },
    expected: 0,
  },
  {
    name: 'shown again at its top without a scroll',
    comeBack: (list: FakeList) => {
      list.reset();
      return list;
    },
    expected: 3000,
  },
  { name: 'a new list at its top', comeBack: () => fakeList(20_000), expected: 3000 },
])('a list at 3000 px, then $name, ends at $expected px', ({ comeBack, expected }) => {
  const list = fakeList(20_000);
  const view = show(list);
  list.element.scrollTop = 3000;
  frame();
  expect(memory.get('notes:grid')).toBe(3000);

  const shown = comeBack(list);
  view.rerender(
    <PlatformAdapterProvider adapter={{} as unknown as PlatformAdapter}>
      <Harness list={shown} />
    </PlatformAdapterProvider>,
  );
  frame();
  frame();
  expect(shown.element.scrollTop).toBe(expected);
  expect(memory.get('notes:grid')).toBe(expected);
});

it('puts a remembered offset back as far as a new list reaches, and the rest once it has grown', () => {
  memory.set('notes:grid', 3000);
  const list = fakeList(2000);
  const view = show(list);
  frame();
  expect(list.element.scrollTop).toBe(2000 - VIEW_HEIGHT);

  list.contentHeight = 20_000;
  view.rerender(
    <PlatformAdapterProvider adapter={{} as unknown as PlatformAdapter}>
      <Harness list={list} />
    </PlatformAdapterProvider>,
  );
  frame();
  expect(list.element.scrollTop).toBe(3000);
  expect(memory.get('notes:grid')).toBe(3000);
});

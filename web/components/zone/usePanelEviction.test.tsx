// @vitest-environment jsdom
import { act, cleanup, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createDirtyDrawingsStore, type DirtyDrawingsStore } from '../../domain/drawing-close';
import type { TabRef, Workspace, WorkspaceGroup } from '../../domain/workspace';
import { DirtyDrawingsStoreProvider } from '../../stores/dirty-drawings';
import { panelDescriptors, type PanelDescriptor } from './panelDescriptors';
import { usePanelEviction } from './usePanelEviction';

const flushNote = vi.fn();

beforeEach(() => flushNote.mockClear());
afterEach(cleanup);

interface Shown {
  readonly descriptors: PanelDescriptor[];
  readonly active: string;
  readonly max: number;
}

/** The hook under a page's dirty-drawings store: `show` renders it again with other panels. */
function mountEviction(first: Shown, dirty: DirtyDrawingsStore = createDirtyDrawingsStore()) {
  const wrapper = ({ children }: { children: ReactNode }) => (
    <DirtyDrawingsStoreProvider store={dirty}>{children}</DirtyDrawingsStoreProvider>
  );
  const { result, rerender } = renderHook(({ descriptors, active, max }: Shown) => usePanelEviction(descriptors, active, max, flushNote), {
    initialProps: first,
    wrapper,
  });
  return { evicted: () => result.current, show: (next: Shown) => rerender(next) };
}

const note = (id: string): TabRef => ({ kind: 'note', id });
const drawing = (id: string): TabRef => ({ kind: 'drawing', id });

/** One group whose tabs were opened in order, `active` shown. */
function oneGroup(tabs: TabRef[], active: TabRef): PanelDescriptor[] {
  const group: WorkspaceGroup = { id: 'g1', tabs, activeTabId: active, previewTabId: null, history: { stack: [], cursor: 0 } };
  const workspace: Workspace = { groups: [group], sizes: [1], activeGroupId: 'g1' };
  return panelDescriptors(workspace, 'row');
}

/** The tabs as they were opened one after the other: each one shown when opened. */
function shownInTurn(tabs: TabRef[], max: number): Shown[] {
  return tabs.map((last, i) => ({ descriptors: oneGroup(tabs.slice(0, i + 1), last), active: `${last.kind}:${last.id}`, max }));
}

/** Renders the tabs as they were opened one after the other, each shown when opened. */
function openInTurn(tabs: TabRef[], max: number, dirty?: DirtyDrawingsStore) {
  const [first, ...rest] = shownInTurn(tabs, max);
  const mounted = mountEviction(first!, dirty);
  for (const shown of rest) mounted.show(shown);
  return mounted;
}

describe('usePanelEviction', () => {
  it('writes the pending edit of a note panel once, when it is evicted', () => {
    const { evicted, show } = openInTurn([note('a'), note('b'), note('c'), note('d'), note('e')], 4);
    expect([...evicted()]).toEqual(['note:a']);
    expect(flushNote).toHaveBeenCalledTimes(1);
    expect(flushNote).toHaveBeenCalledWith('a');

    // Shown again, a comes back and b (now the oldest) goes.
    const tabs = [note('a'), note('b'), note('c'), note('d'), note('e')];
    show({ descriptors: oneGroup(tabs, note('a')), active: 'note:a', max: 4 });
    expect([...evicted()]).toEqual(['note:b']);
    expect(flushNote.mock.calls).toEqual([['a'], ['b']]);
  });

  it('keeps a drawing with unsaved changes mounted, and lets it go once it is saved', () => {
    const dirty = createDirtyDrawingsStore();
    dirty.setDrawingDirty('x', true);
    const { evicted } = openInTurn([drawing('x'), note('b'), note('c'), note('d'), note('e')], 4, dirty);
    expect([...evicted()]).toEqual(['note:b']);

    act(() => dirty.setDrawingDirty('x', false));
    expect([...evicted()]).toEqual(['drawing:x']);
    // Only note panels have edits to write.
    expect(flushNote.mock.calls).toEqual([['b']]);
  });
});

// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TabRef, Workspace, WorkspaceGroup } from '../../domain/workspace';
import { cleanDrawingsSource, installDirtyDrawingsSource } from '../../stores/dirty-drawings';
import { panelDescriptors, type PanelDescriptor } from './panelDescriptors';
import { usePanelEviction } from './usePanelEviction';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let container: HTMLElement;
let evicted: ReadonlySet<string> = new Set();
const flushNote = vi.fn();

beforeEach(() => {
  flushNote.mockClear();
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
  installDirtyDrawingsSource(cleanDrawingsSource);
});

function Probe({ descriptors, active, max }: { descriptors: PanelDescriptor[]; active: string; max: number }) {
  evicted = usePanelEviction(descriptors, active, max, flushNote);
  return null;
}

const note = (id: string): TabRef => ({ kind: 'note', id });
const drawing = (id: string): TabRef => ({ kind: 'drawing', id });

/** One group whose tabs were opened in order, `active` shown. */
function oneGroup(tabs: TabRef[], active: TabRef): PanelDescriptor[] {
  const group: WorkspaceGroup = { id: 'g1', tabs, activeTabId: active, previewTabId: null, history: { stack: [], cursor: 0 } };
  const workspace: Workspace = { groups: [group], sizes: [1], activeGroupId: 'g1' };
  return panelDescriptors(workspace, 'row');
}

/** Renders the tabs as they were opened one after the other, each shown when opened. */
function openInTurn(tabs: TabRef[], max: number) {
  for (let i = 1; i <= tabs.length; i++) {
    const opened = tabs.slice(0, i);
    const last = opened[opened.length - 1]!;
    act(() => root.render(<Probe descriptors={oneGroup(opened, last)} active={`${last.kind}:${last.id}`} max={max} />));
  }
}

describe('usePanelEviction', () => {
  it('writes the pending edit of a note panel once, when it is evicted', () => {
    openInTurn([note('a'), note('b'), note('c'), note('d'), note('e')], 4);
    expect([...evicted]).toEqual(['note:a']);
    expect(flushNote).toHaveBeenCalledTimes(1);
    expect(flushNote).toHaveBeenCalledWith('a');

    // Shown again, a comes back and b (now the oldest) goes.
    const tabs = [note('a'), note('b'), note('c'), note('d'), note('e')];
    act(() => root.render(<Probe descriptors={oneGroup(tabs, note('a'))} active="note:a" max={4} />));
    expect([...evicted]).toEqual(['note:b']);
    expect(flushNote.mock.calls).toEqual([['a'], ['b']]);
  });

  it('keeps a drawing with unsaved changes mounted, and lets it go once it is saved', () => {
    let dirty: ReadonlySet<string> = new Set(['x']);
    const listeners = new Set<() => void>();
    installDirtyDrawingsSource({
      getDirtyIds: () => dirty,
      subscribe: (listener) => {
        listeners.add(listener);
        return () => listeners.delete(listener);
      },
    });
    openInTurn([drawing('x'), note('b'), note('c'), note('d'), note('e')], 4);
    expect([...evicted]).toEqual(['note:b']);

    act(() => {
      dirty = new Set();
      for (const listener of listeners) listener();
    });
    expect([...evicted]).toEqual(['drawing:x']);
    // Only note panels have edits to write.
    expect(flushNote.mock.calls).toEqual([['b']]);
  });
});

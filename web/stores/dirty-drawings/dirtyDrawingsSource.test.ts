import { afterEach, describe, expect, it } from 'vitest';
import {
  cleanDrawingsSource,
  getDirtyDrawingIds,
  installDirtyDrawingsSource,
  subscribeDirtyDrawings,
  type DirtyDrawingsSource,
} from './dirtyDrawingsSource';

function manualSource(initial: string[]) {
  let ids: ReadonlySet<string> = new Set(initial);
  const listeners = new Set<() => void>();
  const source: DirtyDrawingsSource = {
    getDirtyIds: () => ids,
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
  return {
    source,
    listenerCount: () => listeners.size,
    set(next: string[]) {
      ids = new Set(next);
      for (const listener of listeners) listener();
    },
  };
}

afterEach(() => installDirtyDrawingsSource(cleanDrawingsSource));

describe('dirty drawings', () => {
  it('reports nothing dirty until a source is installed', () => {
    expect([...getDirtyDrawingIds()]).toEqual([]);
  });

  it('follows the installed source and its changes', () => {
    const calls: string[][] = [];
    const remove = subscribeDirtyDrawings(() => calls.push([...getDirtyDrawingIds()]));
    const manual = manualSource(['d1']);
    installDirtyDrawingsSource(manual.source);
    manual.set(['d1', 'd2']);
    expect(calls).toEqual([['d1'], ['d1', 'd2']]);
    remove();
    expect(manual.listenerCount()).toBe(0);
    manual.set([]);
    expect(calls).toHaveLength(2);
  });

  it('leaves the replaced source', () => {
    const first = manualSource(['a']);
    installDirtyDrawingsSource(first.source);
    const remove = subscribeDirtyDrawings(() => {});
    installDirtyDrawingsSource(manualSource([]).source);
    expect(first.listenerCount()).toBe(0);
    remove();
  });
});

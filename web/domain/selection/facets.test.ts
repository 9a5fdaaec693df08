import { describe, expect, it, vi } from 'vitest';
import {
  chooseFirstFacet,
  emptySelectedKinds,
  emptyingCounts,
  emptyingTargets,
  failedEntitiesText,
  FACET_KINDS,
  openedFacets,
  trashFacets,
  type FacetKind,
  type TrashEmptier,
} from './facets';

describe('chooseFirstFacet', () => {
  it.each([
    ['the entry kind with content wins', { note: 3, task: 2, drawing: 0 }, 'task', 'task'],
    ['entry without content: first kind with content', { note: 0, task: 0, drawing: 4 }, 'task', 'drawing'],
    ['nothing anywhere: the entry kind', { note: 0, task: 0, drawing: 0 }, 'drawing', 'drawing'],
    ['unknown counts count as content', { note: 0, task: null, drawing: 1 }, 'note', 'task'],
  ] as const)('trash: %s', (_name, counts, entry, expected) => {
    expect(chooseFirstFacet(trashFacets(counts), entry)).toBe(expected);
  });

  it('opened place: tasks are never available, so entering from tasks falls to a listed kind', () => {
    const both = openedFacets({ tasksEnabled: true, drawingsEnabled: true, openedNoteCount: 0, openedDrawingCount: 2 });
    expect(both.map((f) => f.entity)).toEqual(['note', 'task', 'drawing']);
    expect(chooseFirstFacet(both, 'task')).toBe('drawing');
    const empty = openedFacets({ tasksEnabled: true, drawingsEnabled: false, openedNoteCount: 0, openedDrawingCount: 0 });
    expect(empty.map((f) => f.entity)).toEqual(['note', 'task']);
    expect(chooseFirstFacet(empty, 'task')).toBe('note');
  });

  it('with no available facet at all the first facet is taken', () => {
    expect(chooseFirstFacet([{ entity: 'task', structurallyAvailable: false, hasContent: false }], 'note')).toBe('task');
    expect(chooseFirstFacet([], 'note')).toBeNull();
  });
});

describe('emptying targets', () => {
  const listed = { note: ['n1', 'n2'], task: [], drawing: ['d1'] };
  const counts = { note: 7, task: 3, drawing: 5 };

  it('without a narrowing condition everything of each kind goes, counted in full', () => {
    const targets = emptyingTargets(false, listed);
    expect(targets.note).toEqual({ scope: 'all' });
    expect(emptyingCounts(targets, counts)).toEqual({ note: 7, task: 3, drawing: 5 });
  });

  it('narrowed by a search: exactly the listed ids, counted as listed', () => {
    const targets = emptyingTargets(true, listed);
    expect(targets).toEqual({
      note: { scope: 'shown', ids: ['n1', 'n2'] },
      task: { scope: 'shown', ids: [] },
      drawing: { scope: 'shown', ids: ['d1'] },
    });
    expect(emptyingCounts(targets, counts)).toEqual({ note: 2, task: 0, drawing: 1 });
  });
});

describe('emptySelectedKinds', () => {
  it('runs note, task, drawing in order with their targets; a failing kind does not stop the others', async () => {
    const calls: string[] = [];
    const log = vi.fn();
    const emptier =
      (kind: FacetKind, fail = false) =>
      async (ids: readonly string[] | undefined) => {
        calls.push(`${kind}:${ids === undefined ? 'all' : ids.join(',')}`);
        if (fail) throw new Error(`${kind} broke`);
      };
    const failed = await emptySelectedKinds(
      new Set<FacetKind>(['drawing', 'task', 'note']),
      { note: { scope: 'shown', ids: ['n1'] }, task: { scope: 'all' }, drawing: { scope: 'all' } },
      { note: emptier('note'), task: emptier('task', true), drawing: emptier('drawing') },
      log,
    );
    expect(calls).toEqual(['note:n1', 'task:all', 'drawing:all']);
    expect(failed).toEqual(['task']);
    expect(log).toHaveBeenCalledWith('[trash place] failed to clear the task trash', expect.any(Error));
  });

  it('skips kinds that are not selected', async () => {
    const note = vi.fn(async () => {});
    const task = vi.fn(async () => {});
    await emptySelectedKinds(new Set<FacetKind>(['task']), emptyingTargets(false, { note: [], task: [], drawing: [] }), {
      note,
      task,
      drawing: note,
    });
    expect(note).not.toHaveBeenCalled();
    expect(task).toHaveBeenCalledWith(undefined, expect.anything());
  });

  it('answers once every purge has committed, while the re-reads after them still run', async () => {
    const calls: string[] = [];
    let endRereads: () => void = () => {};
    const rereads = new Promise<void>((resolve) => (endRereads = resolve));
    const emptier =
      (kind: FacetKind): TrashEmptier =>
      async (_ids, progress) => {
        calls.push(`${kind} committed`);
        progress.onCommitted?.();
        await rereads;
        calls.push(`${kind} re-read`);
      };
    const failed = await emptySelectedKinds(new Set(FACET_KINDS), emptyingTargets(false, { note: [], task: [], drawing: [] }), {
      note: emptier('note'),
      task: emptier('task'),
      drawing: emptier('drawing'),
    });
    expect(failed).toEqual([]);
    expect(calls).toEqual(['note committed', 'task committed', 'drawing committed']);
    endRereads();
  });
});

it('the partial-failure text names the failed kinds in order', () => {
  const names: Record<FacetKind, string> = { note: 'Notes', task: 'Tasks', drawing: 'Drawings' };
  expect(failedEntitiesText(['note', 'drawing'], (k) => names[k])).toBe('Notes, Drawings');
  expect(failedEntitiesText(['task'], (k) => names[k])).toBe('Tasks');
});

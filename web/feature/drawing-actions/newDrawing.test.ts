import { afterEach, describe, expect, it, vi } from 'vitest';
import { createJustCreatedDrawings } from './justCreated';
import { createNewDrawing, type NewDrawingDeps } from './newDrawing';

function deps(overrides: Partial<NewDrawingDeps> = {}) {
  const reports: string[] = [];
  const requests: unknown[] = [];
  const justCreated = createJustCreatedDrawings();
  const opened = new Set<string>();
  const base: NewDrawingDeps = {
    createBlankDrawing: async (request) => {
      requests.push(request);
      return { id: 'd1' };
    },
    refresh: async () => {},
    openDrawingTab: async (id) => {
      opened.add(id);
    },
    isOpenInPanel: (id) => opened.has(id),
    justCreated,
    reportFailure: (verb) => void reports.push(verb),
  };
  return { deps: { ...base, ...overrides }, reports, requests, justCreated };
}

afterEach(() => vi.restoreAllMocks());

describe('createNewDrawing', () => {
  it('creates a 1280 x 720 drawing on the default fill and leaves its id for the panel', async () => {
    const { deps: d, requests, justCreated } = deps();
    expect(await createNewDrawing(d)).toBe('d1');
    expect(requests).toEqual([{ width: 1280, height: 720, background: 'default' }]);
    expect(justCreated.take('d1')).toBe(true);
    expect(justCreated.take('d1')).toBe(false);
  });

  it('reports a failed create and opens nothing', async () => {
    const openDrawingTab = vi.fn();
    const { deps: d, reports } = deps({ createBlankDrawing: async () => Promise.reject(new Error('locked')), openDrawingTab });
    expect(await createNewDrawing(d)).toBeNull();
    expect(reports).toEqual(['create']);
    expect(openDrawingTab).not.toHaveBeenCalled();
  });

  it('only logs a failed refresh and still opens the drawing', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { deps: d, justCreated } = deps({ refresh: async () => Promise.reject(new Error('busy')) });
    expect(await createNewDrawing(d)).toBe('d1');
    expect(error.mock.calls[0]![0]).toBe('[drawings] failed to refresh the list after creating a drawing');
    expect(justCreated.has('d1')).toBe(true);
  });

  it.each([
    ['opening fails', { openDrawingTab: async () => Promise.reject(new Error('no panel')) }, ['open']],
    ['the drawing did not land in a panel (section off)', { openDrawingTab: async () => {} }, []],
  ])('does not keep the id when %s', async (_name, overrides, reported) => {
    const { deps: d, reports, justCreated } = deps(overrides);
    await createNewDrawing(d);
    expect(justCreated.has('d1')).toBe(false);
    expect(reports).toEqual(reported);
  });
});

// The drawing close gate: its verdicts for every answer, its strict one-at-a-time order, and the exit
// question that does not wait behind an unanswered close dialog.

import { afterEach, describe, expect, it, vi } from 'vitest';
import type { TabRef } from '../workspace';
import { createDrawingCloseGate, type DrawingCloseGateOptions, type ParkResult } from './closeGate';
import { createDirtyDrawingPrompt } from './promptSlot';

const drawing = (id: string): TabRef => ({ kind: 'drawing', id });
const note = (id: string): TabRef => ({ kind: 'note', id });

interface World {
  readonly dirty: string[];
  readonly unsaveable?: string[];
  readonly answer?: string;
  readonly skipped?: string[];
  readonly saveFails?: boolean;
  readonly refused?: string[];
}

function gateFor(world: World) {
  const calls: string[] = [];
  const options: DrawingCloseGateOptions = {
    listDirtyDrawings: () => world.dirty,
    listUnsaveableDrawings: (ids) => ids.filter((id) => world.unsaveable?.includes(id)),
    askClose: async (ids, { saveOffered }) => {
      calls.push(`close ${ids.join(',')} save=${saveOffered}`);
      return (world.answer ?? 'discard') as 'discard';
    },
    askExit: async (ids, { unsaveable }) => {
      calls.push(`exit ${ids.join(',')} unsaveable=${unsaveable.join(',')}`);
      return (world.answer ?? 'discard-all') as 'discard-all';
    },
    askReplace: async (id, { saveOffered }) => {
      calls.push(`replace ${id} save=${saveOffered}`);
      return (world.answer ?? 'discard-and-open') as 'discard-and-open';
    },
    saveDrawings: async (ids) => {
      calls.push(`save ${ids.join(',')}`);
      if (world.saveFails) throw new Error('disk full');
      return { skipped: world.skipped ?? [] };
    },
    parkTrashedDrawings: async (ids): Promise<ParkResult> => {
      calls.push(`park ${ids.join(',')}`);
      const refused = ids.filter((id) => world.refused?.includes(id));
      return { parked: ids.filter((id) => world.unsaveable?.includes(id) && !refused.includes(id)), refused };
    },
    dismissPrompt: () => calls.push('dismiss'),
    revealHost: async () => void calls.push('reveal'),
  };
  return { gate: createDrawingCloseGate(options), calls };
}

afterEach(() => vi.restoreAllMocks());

describe('confirmClosingTabs', () => {
  it.each<[string, World, readonly TabRef[], object, readonly string[]]>([
    ['no dirty drawing among the refs', { dirty: ['x'] }, [note('n'), drawing('a')], { verdict: 'proceed', parked: [], refused: [] }, []],
    ['cancel', { dirty: ['a'], answer: 'cancel' }, [drawing('a')], { verdict: 'cancel', parked: [], refused: [] }, ['close a save=true']],
    [
      'save succeeds',
      { dirty: ['a', 'b'], answer: 'save' },
      [drawing('b'), drawing('a'), drawing('b')],
      { verdict: 'proceed', parked: [], refused: [] },
      ['close b,a save=true', 'save b,a', 'park b,a'],
    ],
    [
      'save skips a drawing trashed meanwhile',
      { dirty: ['a'], answer: 'save', skipped: ['a'] },
      [drawing('a')],
      { verdict: 'cancel', parked: [], refused: [] },
      ['close a save=true', 'save a'],
    ],
    [
      'save fails',
      { dirty: ['a'], answer: 'save', saveFails: true },
      [drawing('a')],
      { verdict: 'cancel', parked: [], refused: [] },
      ['close a save=true', 'save a'],
    ],
    [
      'discard with a trashed drawing among three tabs, its park refused',
      { dirty: ['t'], unsaveable: ['t'], refused: ['t'] },
      [note('n'), drawing('t'), drawing('c')],
      { verdict: 'proceed', parked: [], refused: ['t'] },
      ['close t save=false', 'park t'],
    ],
    [
      'discard of a single drawing whose park is refused',
      { dirty: ['t'], unsaveable: ['t'], refused: ['t'] },
      [drawing('t')],
      { verdict: 'cancel', parked: [], refused: ['t'] },
      ['close t save=false', 'park t'],
    ],
    [
      'a save answer when saving is not offered parks like a discard',
      { dirty: ['t'], unsaveable: ['t'], answer: 'save' },
      [drawing('t')],
      { verdict: 'proceed', parked: ['t'], refused: [] },
      ['close t save=false', 'park t'],
    ],
  ])('%s', async (_name, world, refs, verdict, calls) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const subject = gateFor(world);
    await expect(subject.gate.confirmClosingTabs(refs)).resolves.toEqual(verdict);
    expect(subject.calls).toEqual(calls);
    if (world.saveFails) {
      expect(error).toHaveBeenCalledWith('drawingCloseGate: saving dirty drawings failed (nothing was closed):', expect.any(Error));
    }
  });

  it('logs the skipped ids of a save that could not save everything', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await gateFor({ dirty: ['a'], answer: 'save', skipped: ['a'] }).gate.confirmClosingTabs([drawing('a')]);
    expect(warn).toHaveBeenCalledWith('drawingCloseGate: drawings were not saved (in Trash or deleted permanently), nothing was closed:', [
      'a',
    ]);
  });
});

describe('confirmReplacingTab', () => {
  it.each<[string, World, object | null, string]>([
    ['nothing replaced', { dirty: ['a'] }, null, 'proceed'],
    ['a note', { dirty: ['a'] }, { tab: note('a'), leavesWorkspace: true }, 'proceed'],
    ['a clean drawing', { dirty: ['a'] }, { tab: drawing('b'), leavesWorkspace: true }, 'proceed'],
    ['cancel', { dirty: ['a'], answer: 'cancel' }, { tab: drawing('a'), leavesWorkspace: true }, 'cancel'],
    ['open beside', { dirty: ['a'], answer: 'beside' }, { tab: drawing('a'), leavesWorkspace: true }, 'beside'],
    ['save and open', { dirty: ['a'], answer: 'save-and-open' }, { tab: drawing('a'), leavesWorkspace: false }, 'proceed'],
    [
      'save and open, save failed',
      { dirty: ['a'], answer: 'save-and-open', saveFails: true },
      { tab: drawing('a'), leavesWorkspace: true },
      'cancel',
    ],
    ['discard and open', { dirty: ['a'] }, { tab: drawing('a'), leavesWorkspace: true }, 'discard'],
    [
      'discard and open, park refused',
      { dirty: ['a'], unsaveable: ['a'], refused: ['a'] },
      { tab: drawing('a'), leavesWorkspace: true },
      'cancel',
    ],
  ])('%s', async (_name, world, replace, answer) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { gate } = gateFor(world);
    await expect(gate.confirmReplacingTab(replace as Parameters<typeof gate.confirmReplacingTab>[0])).resolves.toBe(answer);
  });
});

describe('order', () => {
  it('runs one operation after another, and a failed one does not stop the next', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const order: string[] = [];
    let releaseFirst: (answer: 'discard') => void = () => {};
    let asked = 0;
    const gate = createDrawingCloseGate({
      listDirtyDrawings: () => ['a', 'b'],
      listUnsaveableDrawings: () => [],
      askClose: (ids) => {
        asked += 1;
        order.push(`ask ${ids.join(',')}`);
        if (asked === 1) return new Promise((resolve) => (releaseFirst = resolve));
        return Promise.resolve('discard');
      },
      askExit: async () => 'cancel',
      askReplace: async () => 'cancel',
      saveDrawings: async () => ({ skipped: [] }),
      parkTrashedDrawings: async (ids) => {
        order.push(`park ${ids.join(',')}`);
        if (ids.includes('a')) throw new Error('park broke');
        return { parked: [], refused: [] };
      },
      dismissPrompt: () => {},
      revealHost: async () => {},
    });

    const first = gate.confirmClosingTabs([drawing('a')]);
    const second = gate.confirmClosingTabs([drawing('b')]);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(order).toEqual(['ask a']);
    releaseFirst('discard');
    await expect(first).resolves.toEqual({ verdict: 'cancel', parked: [], refused: [] });
    await expect(second).resolves.toEqual({ verdict: 'proceed', parked: [], refused: [] });
    expect(order).toEqual(['ask a', 'park a', 'ask b', 'park b']);
  });

  it('the exit question dismisses an unanswered close dialog instead of queueing behind it', async () => {
    const slot = createDirtyDrawingPrompt();
    const gate = createDrawingCloseGate({
      listDirtyDrawings: () => ['a'],
      listUnsaveableDrawings: () => [],
      askClose: slot.askClose,
      askExit: slot.askExit,
      askReplace: slot.askReplace,
      saveDrawings: async () => ({ skipped: [] }),
      parkTrashedDrawings: async () => ({ parked: [], refused: [] }),
      dismissPrompt: slot.dismiss,
      revealHost: async () => {
        throw new Error('no main window');
      },
    });
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const close = gate.confirmClosingTabs([drawing('a')]);
    await vi.waitFor(() => expect(slot.getState().prompt?.kind).toBe('close'));

    const exit = gate.confirmAppExit();
    await expect(close).resolves.toEqual({ verdict: 'cancel', parked: [], refused: [] });
    await vi.waitFor(() => expect(slot.getState().prompt?.kind).toBe('exit'));
    expect(error).toHaveBeenCalledWith('drawingCloseGate: revealing the host window failed (asking anyway):', expect.any(Error));
    slot.answer(slot.getState().prompt!.id, 'discard-all');
    await expect(exit).resolves.toBe('discard-all');
  });

  it('the exit question answers null without dirty drawings', async () => {
    const { gate, calls } = gateFor({ dirty: [] });
    await expect(gate.confirmAppExit()).resolves.toBeNull();
    expect(calls).toEqual(['dismiss']);
  });
});

// The drawing close gate: asked before tabs close, before a tab is replaced and before the program
// exits. When unsaved drawings are involved it asks the user once, then saves them, parks the
// trashed ones or lets them go. Its three operations run strictly one after another.

import type { CloseTabsVerdict, PreviewDisplacement, ReplaceTabAnswer, TabRef } from '../workspace';
import type { CloseAnswer, ExitAnswer, ReplaceAnswer } from './promptSlot';
import type { SaveAllAnswer } from './saveRegistry';

export interface ParkResult {
  readonly parked: readonly string[];
  readonly refused: readonly string[];
}

export interface DrawingCloseGateOptions {
  listDirtyDrawings(): readonly string[];
  listUnsaveableDrawings(ids: readonly string[]): readonly string[];
  askClose(ids: readonly string[], options: { saveOffered: boolean }): Promise<CloseAnswer>;
  askExit(ids: readonly string[], options: { unsaveable: readonly string[] }): Promise<ExitAnswer>;
  askReplace(id: string, options: { saveOffered: boolean }): Promise<ReplaceAnswer>;
  saveDrawings(ids: readonly string[]): Promise<SaveAllAnswer>;
  parkTrashedDrawings(ids: readonly string[]): Promise<ParkResult>;
  dismissPrompt(): void;
  revealHost(): Promise<void>;
}

type AppExitAnswer = null | 'discard-all' | 'save-all' | 'cancel';

export interface DrawingCloseGate {
  confirmClosingTabs(refs: readonly TabRef[]): Promise<CloseTabsVerdict>;
  confirmReplacingTab(replace: PreviewDisplacement | null): Promise<ReplaceTabAnswer>;
  confirmAppExit(): Promise<AppExitAnswer>;
}

const CANCELLED: CloseTabsVerdict = { verdict: 'cancel', parked: [], refused: [] };
const PROCEED: CloseTabsVerdict = { verdict: 'proceed', parked: [], refused: [] };

/** The dirty drawings among `refs`, each once, in the order of `refs`. */
function dirtyDrawingIdsAmong(refs: readonly TabRef[], dirty: readonly string[]): string[] {
  const dirtySet = new Set(dirty);
  const seen = new Set<string>();
  for (const ref of refs) {
    if (ref.kind === 'drawing' && dirtySet.has(ref.id)) seen.add(ref.id);
  }
  return [...seen];
}

export function createDrawingCloseGate(options: DrawingCloseGateOptions): DrawingCloseGate {
  let chain: Promise<unknown> = Promise.resolve();

  function queue<T>(run: () => Promise<T>): Promise<T> {
    const next = chain.then(run, run);
    chain = next.catch(() => undefined);
    return next;
  }

  /** Saves; true when every drawing was saved, false (logged) when one was skipped or the save failed. */
  async function saveAll(ids: readonly string[]): Promise<boolean> {
    try {
      const { skipped } = await options.saveDrawings(ids);
      if (skipped.length === 0) return true;
      console.warn('drawingCloseGate: drawings were not saved (in Trash or deleted permanently), nothing was closed:', skipped);
    } catch (err) {
      console.error('drawingCloseGate: saving dirty drawings failed (nothing was closed):', err);
    }
    return false;
  }

  async function closingTabs(refs: readonly TabRef[]): Promise<CloseTabsVerdict> {
    const dirty = dirtyDrawingIdsAmong(refs, options.listDirtyDrawings());
    if (dirty.length === 0) return PROCEED;
    const saveOffered = options.listUnsaveableDrawings(dirty).length === 0;
    const answer = await options.askClose(dirty, { saveOffered });
    if (answer === 'cancel') return CANCELLED;
    if (answer === 'save' && saveOffered && !(await saveAll(dirty))) return CANCELLED;
    const { parked, refused } = await options.parkTrashedDrawings(dirty);
    const refusedSet = new Set(refused);
    const allRefused = refs.every((ref) => ref.kind === 'drawing' && refusedSet.has(ref.id));
    return { verdict: allRefused ? 'cancel' : 'proceed', parked, refused };
  }

  async function replacingTab(replace: PreviewDisplacement | null): Promise<ReplaceTabAnswer> {
    if (replace === null || replace.tab.kind !== 'drawing') return 'proceed';
    const { id } = replace.tab;
    if (!options.listDirtyDrawings().includes(id)) return 'proceed';
    const saveOffered = options.listUnsaveableDrawings([id]).length === 0;
    const answer = await options.askReplace(id, { saveOffered });
    if (answer === 'cancel') return 'cancel';
    if (answer === 'beside') return 'beside';
    if (answer === 'save-and-open' && saveOffered) return (await saveAll([id])) ? 'proceed' : 'cancel';
    const { refused } = await options.parkTrashedDrawings([id]);
    return refused.includes(id) ? 'cancel' : 'discard';
  }

  async function appExit(): Promise<AppExitAnswer> {
    const ids = options.listDirtyDrawings();
    if (ids.length === 0) return null;
    try {
      await options.revealHost();
    } catch (err) {
      console.error('drawingCloseGate: revealing the host window failed (asking anyway):', err);
    }
    return options.askExit(ids, { unsaveable: options.listUnsaveableDrawings(ids) });
  }

  return {
    confirmClosingTabs: (refs) =>
      queue(() => closingTabs(refs)).catch((err: unknown) => {
        console.error('drawingCloseGate: closing tabs failed (nothing was closed):', err);
        return CANCELLED;
      }),
    confirmReplacingTab: (replace) =>
      queue(() => replacingTab(replace)).catch((err: unknown) => {
        console.error('drawingCloseGate: replacing a tab failed (nothing was replaced):', err);
        return 'cancel' as const;
      }),
    confirmAppExit: () => {
      options.dismissPrompt();
      return queue(appExit);
    },
  };
}

// The drawings section switch: turning it off closes every open drawing through the close gate,
// moves every live drawing to the trash and stores the setting off; the start-up reconciliation
// does the trash move for a section stored off; a restore while the section is off asks to turn it
// back on first.

import type { CloseTabsVerdict, TabRef } from '../../domain/workspace';

export type TurnOffOutcome = 'disabled' | 'cancelled' | 'refused';
export type RestoreOutcome = 'restored' | 'cancelled';

export interface TurnOffDeps {
  /** Drawings open in this page's tabs. */
  openDrawingTabIds(): readonly string[];
  /** Drawings open in windows of their own. */
  windowedDrawingIds(): readonly string[];
  /** The close gate; without one every close proceeds. */
  readonly confirmClosingTabs: ((refs: readonly TabRef[]) => Promise<CloseTabsVerdict>) | null;
  /** Drops a drawing's unsaved state (the dirty mark). */
  forgetDirty(id: string): void;
  closeDrawingTab(id: string): Promise<void>;
  listLiveDrawingIds(): Promise<readonly string[]>;
  softDeleteDrawings(ids: readonly string[]): Promise<void>;
  setDrawingsEnabled(on: boolean): void;
  /** Closes the drawing windows whose unsaved state is settled (their edits discarded). */
  readonly closeResolvedWindows: ((ids: readonly string[]) => Promise<void>) | null;
}

const drawingRefs = (ids: readonly string[]): TabRef[] => ids.map((id) => ({ kind: 'drawing', id }));

export async function runDrawingsTurnOff(deps: TurnOffDeps): Promise<TurnOffOutcome> {
  const inTabs = [...deps.openDrawingTabIds()];
  const inWindows = [...deps.windowedDrawingIds()];
  const verdict: CloseTabsVerdict = deps.confirmClosingTabs
    ? await deps.confirmClosingTabs(drawingRefs([...inTabs, ...inWindows]))
    : { verdict: 'proceed', parked: [], refused: [] };

  if (verdict.refused.length > 0) {
    const parked = new Set(verdict.parked);
    for (const id of deps.openDrawingTabIds()) {
      if (!parked.has(id)) continue;
      deps.forgetDirty(id);
      await deps.closeDrawingTab(id);
    }
    return 'refused';
  }
  if (verdict.verdict === 'cancel') return 'cancelled';

  const live = await deps.listLiveDrawingIds();
  if (live.length > 0) await deps.softDeleteDrawings(live);
  deps.setDrawingsEnabled(false);

  const wereInTabs = new Set(inTabs);
  for (const id of [...deps.openDrawingTabIds()]) {
    if (wereInTabs.has(id)) deps.forgetDirty(id);
    await deps.closeDrawingTab(id);
  }
  const windowed = deps.windowedDrawingIds();
  if (windowed.length > 0 && deps.closeResolvedWindows) await deps.closeResolvedWindows(windowed);
  return 'disabled';
}

export interface SectionReconcileDeps {
  isDrawingsEnabled(): boolean;
  listLiveDrawingIds(): Promise<readonly string[]>;
  softDeleteDrawings(ids: readonly string[]): Promise<void>;
}

/** Run once at main-window start: with the section off, every live drawing goes to the trash. */
export async function reconcileDrawingsSection(deps: SectionReconcileDeps): Promise<number> {
  if (deps.isDrawingsEnabled()) return 0;
  const live = await deps.listLiveDrawingIds();
  if (live.length === 0) return 0;
  await deps.softDeleteDrawings(live);
  return live.length;
}

export interface RestoreDeps {
  isDrawingsEnabled(): boolean;
  setDrawingsEnabled(on: boolean): void;
  restoreDrawings(ids: readonly string[]): Promise<void>;
  /** Asks to restore `count` drawings and turn the section on; true on confirm. */
  confirmRestoreAndEnable(count: number): Promise<boolean>;
}

/** The one road to restoring drawings; a failed restore reaches the caller. */
export async function restoreDrawingsWithSectionCheck(deps: RestoreDeps, ids: readonly string[]): Promise<RestoreOutcome> {
  if (!deps.isDrawingsEnabled()) {
    if (!(await deps.confirmRestoreAndEnable(ids.length))) return 'cancelled';
    deps.setDrawingsEnabled(true);
  }
  await deps.restoreDrawings(ids);
  return 'restored';
}

// The drawings section switch over the real drawings store: the count it asks with, what turning off
// moves to the trash, the close gate's say, the restore that turns the section back on, and the
// start-up reconciliation.

import { describe, expect, it, vi } from 'vitest';
import { setDrawingsArchived, softDeleteDrawings } from '../../domain/drawings';
import { createBlank, DEVICE } from '../../domain/drawings/testSupport';
import type { CloseTabsVerdict, TabRef } from '../../domain/workspace';
import {
  reconcileDrawingsSection,
  restoreDrawingsWithSectionCheck,
  runDrawingsTurnOff,
  type TurnOffDeps,
} from '../../feature/drawings-runtime';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { createDrawingsStore } from './createDrawingsStore';
import type { DrawingsStore } from './types';

const host = setUpSqlHost({ each: true });

/** 3 live drawings, 1 archived, 2 in the trash. */
async function sixDrawings(adapter: HostAdapter) {
  const ids: string[] = [];
  for (let i = 0; i < 6; i += 1) ids.push((await createBlank(adapter)).id);
  await setDrawingsArchived(adapter, DEVICE, [ids[3]!], true);
  await softDeleteDrawings(adapter, DEVICE, ids.slice(4));
  return ids;
}

interface Page {
  enabled: boolean;
  tabs: string[];
  windows: string[];
  readonly forgotten: string[];
  readonly closedWindows: string[];
}

function turnOffDeps(store: DrawingsStore, page: Page, gate: TurnOffDeps['confirmClosingTabs']): TurnOffDeps {
  return {
    openDrawingTabIds: () => page.tabs,
    windowedDrawingIds: () => page.windows,
    confirmClosingTabs: gate,
    forgetDirty: (id) => page.forgotten.push(id),
    closeDrawingTab: async (id) => {
      page.tabs = page.tabs.filter((tab) => tab !== id);
    },
    listLiveDrawingIds: () => store.listLiveDrawingIds(),
    softDeleteDrawings: (ids) => store.softDeleteDrawings(ids),
    setDrawingsEnabled: (on) => {
      page.enabled = on;
    },
    closeResolvedWindows: async (ids) => {
      page.closedWindows.push(...ids);
      page.windows = [];
    },
  };
}

const newPage = (tabs: string[] = [], windows: string[] = []): Page => ({ enabled: true, tabs, windows, forgotten: [], closedWindows: [] });
const proceed = async (): Promise<CloseTabsVerdict> => ({ verdict: 'proceed', parked: [], refused: [] });

describe('turning the drawings section off', () => {
  it('asks with the live drawings counted (archived included) and then has every drawing in the trash', async () => {
    const main = host.adapter('main');
    const ids = await sixDrawings(main);
    const store = createDrawingsStore(main, DEVICE, async () => null);
    expect((await store.listLiveDrawingIds()).length).toBe(4);

    const page = newPage([ids[0]!], [ids[1]!]);
    const asked: TabRef[][] = [];
    const outcome = await runDrawingsTurnOff(
      turnOffDeps(store, page, async (refs) => {
        asked.push([...refs]);
        return proceed();
      }),
    );
    expect(outcome).toBe('disabled');
    expect(asked).toEqual([
      [
        { kind: 'drawing', id: ids[0] },
        { kind: 'drawing', id: ids[1] },
      ],
    ]);
    expect(await store.listLiveDrawingIds()).toEqual([]);
    expect(await store.countTrashedDrawings()).toBe(6);
    expect(page).toMatchObject({ enabled: false, tabs: [], forgotten: [ids[0]], closedWindows: [ids[1]] });
  });

  it('with no drawings at all counts 0 and turns the section off', async () => {
    const main = host.adapter('main');
    const store = createDrawingsStore(main, DEVICE, async () => null);
    expect(await store.listLiveDrawingIds()).toEqual([]);
    const page = newPage();
    await expect(runDrawingsTurnOff(turnOffDeps(store, page, null))).resolves.toBe('disabled');
    expect(page.enabled).toBe(false);
  });

  it('leaves everything as it was when the close gate is cancelled', async () => {
    const main = host.adapter('main');
    const ids = await sixDrawings(main);
    const store = createDrawingsStore(main, DEVICE, async () => null);
    const page = newPage([ids[0]!]);
    const outcome = await runDrawingsTurnOff(turnOffDeps(store, page, async () => ({ verdict: 'cancel', parked: [], refused: [] })));
    expect(outcome).toBe('cancelled');
    expect(page).toMatchObject({ enabled: true, tabs: [ids[0]] });
    expect((await store.listLiveDrawingIds()).length).toBe(4);
  });

  it('on a refused park closes only the parked tabs and keeps the section on', async () => {
    const main = host.adapter('main');
    const ids = await sixDrawings(main);
    const store = createDrawingsStore(main, DEVICE, async () => null);
    const page = newPage([ids[0]!, ids[1]!, ids[2]!]);
    const outcome = await runDrawingsTurnOff(
      turnOffDeps(store, page, async () => ({ verdict: 'proceed', parked: [ids[0]!], refused: [ids[1]!] })),
    );
    expect(outcome).toBe('refused');
    expect(page).toMatchObject({ enabled: true, tabs: [ids[1], ids[2]], forgotten: [ids[0]] });
    expect((await store.listLiveDrawingIds()).length).toBe(4);
  });
});

describe('restoring with the section check', () => {
  it('while the section is off asks first, then restores exactly the given drawings and turns it on', async () => {
    const main = host.adapter('main');
    const ids = await sixDrawings(main);
    const store = createDrawingsStore(main, DEVICE, async () => null);
    await store.softDeleteDrawings(await store.listLiveDrawingIds());
    let enabled = false;
    const confirm = vi.fn(async () => false);
    const deps = {
      isDrawingsEnabled: () => enabled,
      setDrawingsEnabled: (on: boolean) => {
        enabled = on;
      },
      restoreDrawings: (list: readonly string[]) => store.restoreDrawings(list),
      confirmRestoreAndEnable: confirm,
    };

    await expect(restoreDrawingsWithSectionCheck(deps, [ids[0]!, ids[5]!])).resolves.toBe('cancelled');
    expect([enabled, await store.countTrashedDrawings()]).toEqual([false, 6]);

    confirm.mockResolvedValue(true);
    await expect(restoreDrawingsWithSectionCheck(deps, [ids[0]!, ids[5]!])).resolves.toBe('restored');
    expect(confirm).toHaveBeenLastCalledWith(2);
    expect(enabled).toBe(true);
    expect((await store.listLiveDrawingIds()).sort()).toEqual([ids[0]!, ids[5]!].sort());

    await expect(restoreDrawingsWithSectionCheck(deps, [ids[1]!])).resolves.toBe('restored');
    expect(confirm).toHaveBeenCalledTimes(2);
  });
});

describe('the start-up reconciliation', () => {
  it.each([
    [true, 0, 4],
    [false, 4, 0],
  ])('with the section on=%s moves %i drawings and leaves %i live', async (on, moved, left) => {
    const main = host.adapter('main');
    await sixDrawings(main);
    const store = createDrawingsStore(main, DEVICE, async () => null);
    const deps = {
      isDrawingsEnabled: () => on,
      listLiveDrawingIds: () => store.listLiveDrawingIds(),
      softDeleteDrawings: (ids: readonly string[]) => store.softDeleteDrawings(ids),
    };
    await expect(reconcileDrawingsSection(deps)).resolves.toBe(moved);
    expect((await store.listLiveDrawingIds()).length).toBe(left);
  });
});

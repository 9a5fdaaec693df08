// @vitest-environment jsdom
// The main window's boot over fakes of its parts (the drawing windows, scans, drawings runtime and
// stores) on the real database: the order of the steps, what each hands to the next, and which
// failures end the boot.
import * as fs from 'node:fs';
import * as path from 'node:path';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { TOMBSTONE_GC_LAST_RUN_KEY } from '../../domain/purge/tombstoneGc';
import { createDirtyDrawingsStore } from '../../domain/drawing-close';
import type { DrawingWindowMirror } from '../../feature/drawing-windows';
import { createNote } from '../../feature/notes-crud';
import { initTextResource } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { FIRST_PAGE_SIZE } from '../../stores/notes-store/loading';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { withSelect } from '../../test/withSelect';
import type { DrawingsRuntime, DrawingWindowTracker, RemoteDrawingWindows, StoreStep } from './bootTypes';
import { runMainBoot, type MainBootParts } from './mainBoot';

const host = setUpSqlHost({ each: true });

beforeAll(() => initTextResource());

/** Polled often; the suite's hang guard is the only limit: the conditions below are what the tests wait for. */
const POLL = { interval: 20 };

afterEach(async () => {
  // The boot starts the daily copy and the tombstone clean-up without waiting; both end before the host goes.
  await vi.waitFor(() => {
    expect(fs.readdirSync(path.join(host.dataDir, 'backups')).filter((name) => name.endsWith('.db'))).toHaveLength(1);
    expect(host.adapter('main').getSetting(TOMBSTONE_GC_LAST_RUN_KEY)).not.toBeNull();
  }, POLL);
  vi.restoreAllMocks();
});

type Step = keyof MainBootParts['scans'] | 'tracker' | 'remote' | 'clickProbe' | 'runtime' | 'reconcile' | `store ${string}`;

/** Fakes of every part, each writing its step to `steps`; `overrides` replaces some of them. */
function fakeParts(
  overrides: {
    scans?: Partial<MainBootParts['scans']>;
    reconcile?: () => Promise<number>;
    stores?: StoreStep[];
    adapter?: PlatformAdapter;
  } = {},
) {
  const steps: Step[] = [];
  const dirty = createDirtyDrawingsStore();
  dirty.setDrawingDirty('d7', true);
  const tracker: DrawingWindowTracker = {
    kind: 'drawing-window-tracker',
    mirror: {} as DrawingWindowMirror,
    adapter: overrides.adapter ?? host.adapter('main'),
    isEvictable: (ref) => ref.id !== 'kept',
  };
  const remote = { prune: async () => {} } as RemoteDrawingWindows;
  const runtime: DrawingsRuntime = {
    confirmClosingTabs: async () => ({ verdict: 'proceed', parked: [], refused: [] }),
    confirmReplacingTab: async () => 'proceed',
    confirmAppExit: async () => 'proceed',
    saveAllDirty: async () => {},
    prepareDiscardAllDirty: async () => async () => {},
    drainDrawingSaveTails: async () => {},
    notifySectionOff: () => {},
    announceExitResolved: async () => {},
    reconcileSectionOff: async () => {
      steps.push('reconcile');
      return (overrides.reconcile ?? (async () => 0))();
    },
    drawingsDir: async () => null,
    promptHost: null,
    dirtyDrawings: dirty,
    wrap: (children) => children,
  };
  const scan = (name: keyof MainBootParts['scans']) => async () => {
    steps.push(name);
    await overrides.scans?.[name]?.(tracker.adapter);
  };
  const store =
    (name: string): StoreStep =>
    async (context) => {
      steps.push(`store ${name}`);
      expect(context.notesStore.getState().view).toBe('notes');
      return [{ name, wrap: (children) => children }];
    };
  const parts: MainBootParts = {
    createPlatformAdapter: () => tracker.adapter,
    desktop: false,
    startDrawingWindowTracker: (adapter) => {
      expect(adapter).toBe(tracker.adapter);
      steps.push('tracker');
      return tracker;
    },
    createRemoteWindows: (given) => {
      expect(given).toBe(tracker);
      steps.push('remote');
      return remote;
    },
    installClickProbe: () => void steps.push('clickProbe'),
    scans: {
      orphanBackdrops: scan('orphanBackdrops'),
      staleThumbnails: scan('staleThumbnails'),
      staleCaptureFrames: scan('staleCaptureFrames'),
      orphanDraftFiles: scan('orphanDraftFiles'),
    },
    createDrawingsRuntime: async (_adapter, given) => {
      expect(given).toBe(remote);
      steps.push('runtime');
      return runtime;
    },
    stores: overrides.stores ?? [store('tags'), store('chips'), store('tasks')],
  };
  return { parts, steps, tracker, runtime };
}

describe('the main window boot', () => {
  it('runs its parts in order and hands each what the one before made', async () => {
    const { parts, steps, tracker, runtime } = fakeParts();
    const boot = await runMainBoot(parts);
    expect(steps).toEqual([
      'tracker',
      'clickProbe',
      'orphanBackdrops',
      'staleThumbnails',
      'staleCaptureFrames',
      'remote',
      'runtime',
      'orphanDraftFiles',
      'reconcile',
      'store tags',
      'store chips',
      'store tasks',
    ]);
    expect(boot.drawings).toBe(runtime);
    expect(boot.isEvictable).toBe(tracker.isEvictable);
    expect(boot.stores.map((store) => store.name)).toEqual(['tags', 'chips', 'tasks']);
    expect([...boot.drawings.dirtyDrawings.getState().dirtyIds]).toEqual(['d7']);
  });

  it.each([
    {
      name: 'a started scan',
      scans: { staleThumbnails: () => Promise.reject(new Error('gone')) },
      logged: 'drawings: stale thumbnail scan failed',
    },
    {
      name: 'the drafts scan',
      scans: { orphanDraftFiles: () => Promise.reject(new Error('gone')) },
      logged: 'drawings: orphan draft scan failed',
    },
    {
      name: 'the section reconciliation',
      reconcile: () => Promise.reject(new Error('gone')),
      logged: 'drawings: section reconciliation failed',
    },
  ])('logs a failure of $name and boots on', async ({ scans, reconcile, logged }) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { parts, steps } = fakeParts({ ...(scans ? { scans } : {}), ...(reconcile ? { reconcile } : {}) });
    const boot = await runMainBoot(parts);
    await vi.waitFor(() => expect(error).toHaveBeenCalledWith(logged, expect.any(Error)), POLL);
    expect(steps).toContain('reconcile');
    expect(boot.stores.map((store) => store.name)).toEqual(['tags', 'chips', 'tasks']);
  });

  it('says how many drawings moved to the trash while the section is off', async () => {
    const info = vi.spyOn(console, 'info').mockImplementation(() => {});
    const { parts } = fakeParts({ reconcile: async () => 2 });
    await runMainBoot(parts);
    expect(info).toHaveBeenCalledWith('drawings: section is off, 2 live drawing(s) moved to Trash');
  });

  it('makes every store at once: a slow one holds none of the others', async () => {
    const made: string[] = [];
    const step =
      (name: string, work: () => Promise<void> = async () => {}): StoreStep =>
      async () => {
        made.push(`${name} started`);
        await work();
        made.push(`${name} made`);
        return [{ name, wrap: (children) => children }];
      };
    // The slow store is made only once the page has nothing else under way.
    const { parts } = fakeParts({ stores: [step('tags', () => host.settled()), step('chips'), step('tasks')] });
    const boot = await runMainBoot(parts);
    expect(made.indexOf('chips made')).toBeLessThan(made.indexOf('tags made'));
    expect(made.indexOf('tasks made')).toBeLessThan(made.indexOf('tags made'));
    expect(boot.stores.map((store) => store.name)).toEqual(['tags', 'chips', 'tasks']);
  });

  it('ends at a store that cannot be made; the others were made meanwhile', async () => {
    const made: string[] = [];
    const { parts } = fakeParts({
      stores: [
        async () => {
          made.push('tags');
          return [];
        },
        async () => {
          throw new Error('no chips');
        },
        async () => {
          made.push('tasks');
          return [];
        },
      ],
    });
    await expect(runMainBoot(parts)).rejects.toThrow('no chips');
    expect(made).toEqual(['tags', 'tasks']);
  });

  it('returns once the first page of a long notes list shows, with its counts; the rest of the list follows', async () => {
    const seeded = host.adapter('main');
    const total = FIRST_PAGE_SIZE + 30;
    for (let i = 0; i < total; i += 1) await createNote(seeded, 'seed-device', `Note ${i}\nbody ${i}`, 'text');
    // The whole list's read waits at this gate. Should the boot wait for that read, the gate opens
    // once the page has nothing else under way, and the checks below fail instead of hanging.
    let opened: 'by the test' | 'for want of anything else' | null = null;
    let open: () => void = () => undefined;
    const gate = new Promise<void>((resolve) => {
      open = resolve;
    });
    const adapter = withSelect(seeded, async (call, sql, ...rest) => {
      if (sql.includes("FROM entities WHERE kind = 'note' AND is_conflict_copy = 0") && !sql.endsWith(' LIMIT ?')) {
        void host.settled().then(() => {
          opened ??= 'for want of anything else';
          open();
        });
        await gate;
      }
      return call(sql, ...rest);
    });
    const { parts } = fakeParts({ adapter });
    const boot = await runMainBoot(parts);
    expect(opened).toBeNull();
    expect(boot.notesStore.getState().notes).toHaveLength(FIRST_PAGE_SIZE);
    expect(boot.notesStore.getState().isLoading).toBe(true);
    expect(boot.notesStore.getState().segmentCounts).toEqual({ notes: total, archive: 0 });
    opened = 'by the test';
    open();
    await vi.waitFor(() => {
      expect(boot.notesStore.getState().notes).toHaveLength(total);
      expect(boot.notesStore.getState().isLoading).toBe(false);
    }, POLL);
  });

  it("starts the day's backup and its check of the whole file only once the first cards can show", async () => {
    const events: string[] = [];
    const adapter = withSelect(host.adapter('main'), async (call, sql, ...rest) => {
      if (sql.includes('quick_check')) events.push('whole-file check');
      const rows = await call(sql, ...rest);
      if (sql.includes("FROM entities WHERE kind = 'note'") && sql.endsWith(' LIMIT ?')) events.push('first page');
      return rows;
    });
    const { parts } = fakeParts({ adapter });
    await runMainBoot(parts);
    await vi.waitFor(() => expect(events).toContain('whole-file check'), POLL);
    expect(events.indexOf('first page')).toBeGreaterThanOrEqual(0);
    expect(events.indexOf('first page')).toBeLessThan(events.indexOf('whole-file check'));
  });
});

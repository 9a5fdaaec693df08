// Opening an entity in its own satellite window: focus it when it exists, else make room under
// the ceiling of open windows, create it, and settle the bookkeeping once, whichever of created,
// yielded (another request made it), rolled back (error or time-out) comes first.

import { sameTab, type TabRef } from '../../domain/workspace';
import type { PlatformAdapter } from '../../platform/adapter';
import { maxSatelliteWindowsSetting } from '../../platform/settings';
import { pickEvictionCandidate } from './eviction';
import { closeEntityWindows, createSatelliteWindow, destroyWindow, listOpenEntityWindows } from './hostWindows';
import { inFlightWindowLabels } from './inFlight';
import { windowLabelOf } from './labels';
import { satelliteWindowUrl, type DrawingHandoff } from './params';
import { sendWindowFocus, sendWindowPresence } from './presence';
import { satelliteWindowOptions, type SatelliteWindowOptions } from './windowOptions';
import type { WindowEviction } from './windowEviction';

export type OpenEntityWindowResult = 'focused' | 'in-flight' | 'requested';
type SettleReason = 'created' | 'yielded' | 'rolled-back' | 'destroyed-late';

const WINDOW_CREATION_TIMEOUT_MS = 5000;

interface OpenOptions {
  readonly title?: string | null;
  /** Refs of the open satellite windows, most recently used first. */
  readonly mruOrder?: readonly TabRef[];
  readonly drawingHandoff?: DrawingHandoff | null;
  /** The notes store's bookkeeping: the window is asked for. */
  readonly markPending?: (ref: TabRef) => void;
  /** The notes store's bookkeeping: the window will not come (default: "window-presence" closed). */
  readonly dropEntry?: (ref: TabRef) => void;
  readonly onRollback?: () => void;
  readonly onSettled?: (reason: SettleReason) => void;
  readonly listOpenRefs?: () => Promise<TabRef[]>;
  readonly closeRefs?: (refs: readonly TabRef[]) => Promise<void>;
  /** Resolves when the window exists, rejects on the creation error; may throw at once. */
  readonly createWindow?: (label: string, options: SatelliteWindowOptions) => Promise<void>;
  readonly destroyWindow?: (label: string) => Promise<void>;
  readonly timeoutMs?: number;
}

/** At the ceiling of open windows, one of those `isEvictable` allows is closed first; a batch opens over it. */
type EvictionOptions = { readonly evictWhenFull?: true; readonly isEvictable: WindowEviction } | { readonly evictWhenFull: false };

export type OpenEntityWindowOptions = OpenOptions & EvictionOptions;

export async function openEntityWindow(
  adapter: PlatformAdapter,
  ref: TabRef,
  options: OpenEntityWindowOptions,
): Promise<OpenEntityWindowResult> {
  const label = windowLabelOf(ref);
  const url = satelliteWindowUrl(ref, ref.kind === 'drawing' ? (options.drawingHandoff ?? null) : null);
  const listOpenRefs = options.listOpenRefs ?? listOpenEntityWindows;

  if (await adapter.focusWindowIfExists(label)) {
    sendWindowPresence(adapter, ref, 'open');
    sendWindowFocus(adapter, ref);
    return 'focused';
  }
  if (inFlightWindowLabels.has(label)) return 'in-flight';

  options.markPending?.(ref);
  inFlightWindowLabels.add(label);

  let settled = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const settle = (): boolean => {
    if (settled) return false;
    settled = true;
    if (timer !== undefined) clearTimeout(timer);
    inFlightWindowLabels.delete(label);
    return true;
  };
  const rollBack = (): void => {
    if (!settle()) return;
    if (options.dropEntry) options.dropEntry(ref);
    else sendWindowPresence(adapter, ref, 'closed');
    options.onRollback?.();
    options.onSettled?.('rolled-back');
  };
  const confirm = (reason: 'created' | 'yielded'): void => {
    sendWindowPresence(adapter, ref, 'open');
    sendWindowFocus(adapter, ref);
    options.onSettled?.(reason);
  };

  if (options.evictWhenFull !== false) {
    const { isEvictable } = options;
    try {
      const ceiling = maxSatelliteWindowsSetting.get(adapter);
      const open = await listOpenRefs();
      if (open.length >= ceiling) {
        const candidate = pickEvictionCandidate(open.filter(isEvictable), options.mruOrder ?? []);
        if (candidate !== undefined) await (options.closeRefs ?? closeEntityWindows)([candidate]);
      }
    } catch (err) {
      console.error('[windows] eviction at the ceiling failed — opening over the ceiling', err);
    }
  }

  let creation: Promise<void>;
  try {
    creation = (options.createWindow ?? createSatelliteWindow)(label, satelliteWindowOptions(url, options.title, ref.kind === 'note'));
  } catch (err) {
    console.error(`[windows] creating the window ${label} failed`, err);
    rollBack();
    return 'requested';
  }
  creation.then(
    () => {
      if (settled) {
        // The time-out won: the entity's presence is closed already, so the window goes again.
        (options.destroyWindow ?? destroyWindow)(label)
          .catch((err: unknown) => console.error(`[windows] destroying the late window ${label} failed`, err))
          .finally(() => options.onSettled?.('destroyed-late'));
        return;
      }
      settle();
      confirm('created');
    },
    async (err: unknown) => {
      if (settled) return;
      let exists: boolean;
      try {
        exists = (await listOpenRefs()).some((open) => sameTab(open, ref));
      } catch {
        exists = false;
      }
      if (settled) return;
      if (exists) {
        settle();
        confirm('yielded');
      } else {
        console.error(`[windows] creating the window ${label} failed`, err);
        rollBack();
      }
    },
  );
  if (!settled) timer = setTimeout(rollBack, options.timeoutMs ?? WINDOW_CREATION_TIMEOUT_MS);
  sendWindowPresence(adapter, ref, 'pending');
  return 'requested';
}

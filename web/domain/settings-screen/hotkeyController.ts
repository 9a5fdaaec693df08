// One controller per page sends both shortcut wishes to the host and keeps its answers. Every call
// goes through one queue, so a pause, a commit and the re-apply after it never interleave.

import type { PlatformAdapter } from '../../platform/adapter';
import type { DesiredGlobalHotkeys, HotkeyStatus } from '../../platform/commands';
import type { HotkeyPlatform } from './hotkeyDisplay';
import { isHotkeyAction, storedAccelerators, writeHotkeyPreference, type HotkeyAction, type HotkeyPreference } from './hotkeyPreference';

export type ApplyGlobalHotkeys = (desired: DesiredGlobalHotkeys) => Promise<readonly HotkeyStatus[]>;

export interface FailedRecording {
  readonly accelerator: string;
  readonly error: string;
}

interface HotkeyControllerState {
  readonly statuses: Partial<Record<HotkeyAction, HotkeyStatus>>;
  readonly failed: Partial<Record<HotkeyAction, FailedRecording>>;
}

export interface HotkeyController {
  applyPreferences(adapter: PlatformAdapter): Promise<readonly HotkeyStatus[]>;
  pause(): Promise<void>;
  commitRecorded(adapter: PlatformAdapter, action: HotkeyAction, accelerator: string): Promise<boolean>;
  resetToDefault(adapter: PlatformAdapter, action: HotkeyAction): Promise<void>;
  disable(adapter: PlatformAdapter, action: HotkeyAction): Promise<void>;
  clearFailed(action: HotkeyAction): void;
  subscribe(listener: () => void): () => void;
  getSnapshot(): HotkeyControllerState;
}

const desiredOf = (accelerators: Record<HotkeyAction, string | null>): DesiredGlobalHotkeys => ({
  quickNote: accelerators['quick-note'],
  captureScreen: accelerators['capture-screen'],
});

/** Where the host registers nothing itself: both wishes answered as granted. */
export const grantEveryWish: ApplyGlobalHotkeys = async (desired) => [
  { action: 'quick-note', active: desired.quickNote, error: null },
  { action: 'capture-screen', active: desired.captureScreen, error: null },
];

export function createHotkeyController(apply: ApplyGlobalHotkeys, platform: HotkeyPlatform): HotkeyController {
  let state: HotkeyControllerState = { statuses: {}, failed: {} };
  const listeners = new Set<() => void>();
  let queue: Promise<unknown> = Promise.resolve();

  const setState = (next: HotkeyControllerState) => {
    state = next;
    for (const listener of [...listeners]) listener();
  };

  // Runs after every earlier operation has settled, whether it succeeded or failed.
  const enqueue = <T>(operation: () => Promise<T>): Promise<T> => {
    const run = queue.then(operation, operation);
    queue = run.catch(() => {});
    return run;
  };

  const keepStatuses = (statuses: readonly HotkeyStatus[], failed = state.failed) => {
    const next = { ...state.statuses };
    for (const status of statuses) if (isHotkeyAction(status.action)) next[status.action] = status;
    setState({ statuses: next, failed });
  };

  const withoutFailed = (action: HotkeyAction) => {
    const failed = { ...state.failed };
    delete failed[action];
    return failed;
  };

  const sendStored = async (adapter: PlatformAdapter) => apply(desiredOf(storedAccelerators(adapter, platform)));

  const writeAndSend = (adapter: PlatformAdapter, action: HotkeyAction, value: HotkeyPreference) =>
    enqueue(async () => {
      writeHotkeyPreference(adapter, action, value, platform);
      const statuses = await sendStored(adapter);
      keepStatuses(statuses, withoutFailed(action));
    });

  return {
    applyPreferences: (adapter) =>
      enqueue(async () => {
        const statuses = await sendStored(adapter);
        keepStatuses(statuses);
        return statuses;
      }),
    pause: () =>
      enqueue(async () => {
        await apply({ quickNote: null, captureScreen: null });
      }),
    commitRecorded: (adapter, action, accelerator) =>
      enqueue(async () => {
        const wish = { ...storedAccelerators(adapter, platform), [action]: accelerator };
        const statuses = await apply(desiredOf(wish));
        const status = statuses.find((s) => s.action === action);
        if (status !== undefined && status.active === accelerator) {
          writeHotkeyPreference(adapter, action, accelerator, platform);
          keepStatuses(statuses, withoutFailed(action));
          return true;
        }
        const error = status?.error ?? `hotkey_refused: registered ${status?.active ?? 'nothing'} instead of ${accelerator}`;
        // The previous state comes back; the refusal stays with the field until the next attempt.
        const restored = await sendStored(adapter);
        keepStatuses(restored, { ...state.failed, [action]: { accelerator, error } });
        return false;
      }),
    resetToDefault: (adapter, action) => writeAndSend(adapter, action, 'default'),
    disable: (adapter, action) => writeAndSend(adapter, action, 'none'),
    clearFailed: (action) => {
      if (state.failed[action] === undefined) return;
      setState({ statuses: state.statuses, failed: withoutFailed(action) });
    },
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    getSnapshot: () => state,
  };
}

// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { SqlJsPlatformAdapter } from '../../platform/adapter/sqlJs';
import type { DesiredGlobalHotkeys, HotkeyStatus } from '../../platform/commands';
import { GLOBAL_HOTKEY_CHANGE_EVENT, SETTING_KEYS } from '../../platform/settings';
import { createHotkeyController, grantEveryWish, type ApplyGlobalHotkeys } from './hotkeyController';
import { readHotkeyPreference, writeHotkeyPreference } from './hotkeyPreference';

const adapter = new SqlJsPlatformAdapter();
const N = 'Control+Shift+KeyN';
const K = 'Control+Alt+KeyK';

afterEach(() => window.localStorage.clear());

/** A host that registers what it is asked for, except the combinations another program holds. */
function fakeHost(heldElsewhere: string[] = []) {
  const sent: DesiredGlobalHotkeys[] = [];
  const registered: Record<string, string | null> = { 'quick-note': null, 'capture-screen': null };
  const apply: ApplyGlobalHotkeys = async (desired) => {
    sent.push(desired);
    const out: HotkeyStatus[] = [];
    for (const [action, wish] of [
      ['quick-note', desired.quickNote],
      ['capture-screen', desired.captureScreen],
    ] as const) {
      if (wish !== null && heldElsewhere.includes(wish)) {
        out.push({ action, active: registered[action] ?? null, error: `hotkey_occupied: HotKey already registered: ${wish}` });
      } else {
        registered[action] = wish;
        out.push({ action, active: wish, error: null });
      }
    }
    return out;
  };
  return { apply, sent };
}

describe('the shortcut preferences', () => {
  it('writing the platform default removes the key and still tells the readers', () => {
    const heard = vi.fn();
    window.addEventListener(GLOBAL_HOTKEY_CHANGE_EVENT, heard);
    writeHotkeyPreference(adapter, 'quick-note', K, 'windows');
    expect(window.localStorage.getItem(SETTING_KEYS.globalHotkeyQuickNote)).toBe(K);
    writeHotkeyPreference(adapter, 'quick-note', N, 'windows');
    expect(window.localStorage.getItem(SETTING_KEYS.globalHotkeyQuickNote)).toBeNull();
    expect(readHotkeyPreference(adapter, 'quick-note')).toBe('default');
    writeHotkeyPreference(adapter, 'capture-screen', 'none', 'windows');
    expect(window.localStorage.getItem(SETTING_KEYS.globalHotkeyCaptureScreen)).toBe('none');
    expect(heard).toHaveBeenCalledTimes(3);
    window.removeEventListener(GLOBAL_HOTKEY_CHANGE_EVENT, heard);
  });
});

describe('the shortcut controller', () => {
  it('applies the stored preferences, pauses with nothing and keeps the answers', async () => {
    const host = fakeHost();
    const controller = createHotkeyController(host.apply, 'windows');
    writeHotkeyPreference(adapter, 'capture-screen', K, 'windows');
    await controller.applyPreferences(adapter);
    await controller.pause();
    expect(host.sent).toEqual([
      { quickNote: N, captureScreen: K },
      { quickNote: null, captureScreen: null },
    ]);
    // A pause leaves the kept statuses alone.
    expect(controller.getSnapshot().statuses['capture-screen']).toEqual({ action: 'capture-screen', active: K, error: null });
  });

  it('stores a recorded combination the host registered', async () => {
    const host = fakeHost();
    const controller = createHotkeyController(host.apply, 'windows');
    expect(await controller.commitRecorded(adapter, 'quick-note', K)).toBe(true);
    expect(readHotkeyPreference(adapter, 'quick-note')).toBe(K);
    expect(host.sent).toEqual([{ quickNote: K, captureScreen: null }]);
    expect(controller.getSnapshot().failed).toEqual({});
  });

  it('keeps the preference and restores the previous state when the host refuses', async () => {
    const host = fakeHost([K]);
    const controller = createHotkeyController(host.apply, 'windows');
    await controller.applyPreferences(adapter);
    expect(await controller.commitRecorded(adapter, 'quick-note', K)).toBe(false);
    expect(readHotkeyPreference(adapter, 'quick-note')).toBe('default');
    expect(host.sent.at(-1)).toEqual({ quickNote: N, captureScreen: null });
    const snapshot = controller.getSnapshot();
    expect(snapshot.failed['quick-note']).toEqual({ accelerator: K, error: `hotkey_occupied: HotKey already registered: ${K}` });
    expect(snapshot.statuses['quick-note']?.active).toBe(N);

    // Turning the shortcut off clears the refusal and stores "none".
    await controller.disable(adapter, 'quick-note');
    expect(controller.getSnapshot().failed).toEqual({});
    expect(readHotkeyPreference(adapter, 'quick-note')).toBe('none');
    expect(host.sent.at(-1)).toEqual({ quickNote: null, captureScreen: null });
  });

  it('words a registration of something else as a refusal', async () => {
    const apply: ApplyGlobalHotkeys = async (desired) => [
      { action: 'quick-note', active: desired.quickNote === K ? N : desired.quickNote, error: null },
      { action: 'capture-screen', active: null, error: null },
    ];
    const controller = createHotkeyController(apply, 'windows');
    expect(await controller.commitRecorded(adapter, 'quick-note', K)).toBe(false);
    expect(controller.getSnapshot().failed['quick-note']?.error).toBe(`hotkey_refused: registered ${N} instead of ${K}`);
  });

  it('runs the operations one after another, also after a failure', async () => {
    const order: string[] = [];
    let release: () => void = () => {};
    const gate = new Promise<void>((r) => (release = r));
    let calls = 0;
    const apply: ApplyGlobalHotkeys = async (desired) => {
      calls += 1;
      const call = calls;
      order.push(`start ${call}`);
      if (call === 1) await gate;
      order.push(`end ${call}`);
      if (call === 1) throw new Error('ipc gone');
      return grantEveryWish(desired);
    };
    const controller = createHotkeyController(apply, 'windows');
    const first = controller.pause();
    const second = controller.applyPreferences(adapter);
    await Promise.resolve();
    release();
    await expect(first).rejects.toThrow('ipc gone');
    await second;
    expect(order).toEqual(['start 1', 'end 1', 'start 2', 'end 2']);
  });

  it('tells its listeners with a new snapshot, and clearFailed only when there was one', async () => {
    const controller = createHotkeyController(fakeHost([K]).apply, 'windows');
    const heard = vi.fn();
    controller.subscribe(heard);
    const before = controller.getSnapshot();
    await controller.commitRecorded(adapter, 'quick-note', K);
    expect(controller.getSnapshot()).not.toBe(before);
    const count = heard.mock.calls.length;
    controller.clearFailed('capture-screen');
    expect(heard).toHaveBeenCalledTimes(count);
    controller.clearFailed('quick-note');
    expect(heard).toHaveBeenCalledTimes(count + 1);
    expect(controller.getSnapshot().failed).toEqual({});
  });
});

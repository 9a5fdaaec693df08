// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createHotkeyController, type ApplyGlobalHotkeys } from '../../domain/settings-screen';
import { SqlJsPlatformAdapter } from '../../platform/adapter/sqlJs';
import { startupApplier } from './startupHotkeys';

const adapter = new SqlJsPlatformAdapter();
afterEach(() => vi.restoreAllMocks());

describe('applying the shortcuts at start', () => {
  it('answers the refused ones on the first call only', async () => {
    const apply: ApplyGlobalHotkeys = async (desired) => [
      { action: 'quick-note', active: null, error: `hotkey_occupied: HotKey already registered: ${desired.quickNote}` },
      { action: 'capture-screen', active: null, error: null },
    ];
    const atStart = startupApplier(createHotkeyController(apply, 'windows'));
    expect(await atStart(adapter)).toEqual([
      { action: 'quick-note', active: null, error: 'hotkey_occupied: HotKey already registered: Control+Shift+KeyN' },
    ]);
    expect(await atStart(adapter)).toEqual([]);
  });

  it('logs a failed call and answers nothing', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const atStart = startupApplier(
      createHotkeyController(async () => {
        throw new Error('no host');
      }, 'windows'),
    );
    expect(await atStart(adapter)).toEqual([]);
    expect(logged).toHaveBeenCalledWith('[hotkey] failed to apply global hotkeys at startup', expect.any(Error));
  });
});

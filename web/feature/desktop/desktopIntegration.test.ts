// @vitest-environment jsdom
import { pageTransport } from '../../platform/host/transport';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTextResource } from '../../locales';
import { DesktopPlatformAdapter } from '../../platform/adapter';
import { FakeHost, HostFailure, settle } from '../../platform/host/testing/fakeHost';
import { markAppExit, resolveMainCloseMode } from './closeMode';
import { installDesktopIntegration, type DesktopIntegrationContext } from './desktopIntegration';
import { applyTrayPreference } from './trayPreference';

let host: FakeHost;
let captures: string[];

function context(openQuickNote = vi.fn(async () => {})): DesktopIntegrationContext {
  return {
    adapter: new DesktopPlatformAdapter(pageTransport),
    openQuickNote,
    capture: {
      requestScreenCapture: async (_adapter, origin) => {
        captures.push(origin);
      },
      onCaptureSaved: () => {},
      onDrawingHandoff: () => {},
    },
    openDrawing: async () => {},
    backgroundStatus: () => 'status',
    backgroundReason: () => 'reason',
  };
}

beforeEach(() => {
  initTextResource();
  localStorage.clear();
  captures = [];
  host = new FakeHost('main')
    .on('set_tray_enabled', () => null)
    .on('set_tray_menu_labels', () => null)
    .on('enable_background_presence', () => true)
    .on('clear_background_presence', () => null)
    .on('get_pending_quick_note', () => false)
    .on('get_pending_capture_screen', () => false)
    .on('window.close', () => null)
    .on('event.emit', () => null);
});

afterEach(async () => {
  // The host answers the last unsubscriptions before it goes (the page's event client waits for them).
  await settle();
  host.uninstall();
  vi.restoreAllMocks();
});

const sent = (cmd: string) => host.requests.filter((r) => r.cmd === cmd).map((r) => r.args);

describe('installDesktopIntegration', () => {
  it('shows the tray by the stored preference, labels its menu and asks for background presence', async () => {
    localStorage.setItem('kelpa:tray-enabled', 'true');
    const stop = installDesktopIntegration(context());
    await settle();
    expect(sent('set_tray_enabled')).toEqual([{ enabled: true }]);
    expect(sent('set_tray_menu_labels')).toEqual([
      { quickNote: 'Быстрая заметка', captureScreen: 'Сделать скриншот', open: 'Открыть Kelpa', quit: 'Выход' },
    ]);
    expect(sent('enable_background_presence')).toEqual([{ status: 'status', reason: 'reason' }]);
    stop();
  });

  it.each([null, 'TRUE', '1', 'false'])('keeps the tray hidden for the stored value %j', async (stored) => {
    if (stored !== null) localStorage.setItem('kelpa:tray-enabled', stored);
    const stop = installDesktopIntegration(context());
    await settle();
    expect(sent('set_tray_enabled')).toEqual([{ enabled: false }]);
    expect(sent('enable_background_presence')).toEqual([]);
    stop();
  });

  it('opens one quick note for a pending flag whose event arrived too', async () => {
    host.hold('get_pending_quick_note');
    const openQuickNote = vi.fn(async () => {});
    const stop = installDesktopIntegration(context(openQuickNote));
    await settle();
    host.deliver('quick-note', null);
    host.on('get_pending_quick_note', () => true);
    host.release('get_pending_quick_note');
    await settle();
    await settle();
    expect(openQuickNote).toHaveBeenCalledTimes(1);
    stop();
  });

  it('opens a quick note for a pending flag alone, and starts a capture for a pending capture', async () => {
    host.on('get_pending_quick_note', () => true).on('get_pending_capture_screen', () => true);
    const openQuickNote = vi.fn(async () => {});
    const stop = installDesktopIntegration(context(openQuickNote));
    await settle();
    await settle();
    expect(openQuickNote).toHaveBeenCalledTimes(1);
    expect(captures).toEqual(['external']);
    stop();
  });

  it('hands "capture-screen" to the capture, once per event', async () => {
    const stop = installDesktopIntegration(context());
    await settle();
    host.deliver('capture-screen', null);
    host.deliver('capture-screen', null);
    await settle();
    expect(captures).toEqual(['external', 'external']);
    stop();
  });

  it('logs failed polls and goes on', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    host.on('get_pending_quick_note', () => {
      throw new HostFailure('gone');
    });
    const stop = installDesktopIntegration(context());
    await settle();
    expect(error).toHaveBeenCalledWith('[tray] failed to poll pending quick-note flag', expect.any(Error));
    stop();
  });

  it('"app-exit" marks the exit and asks the main window to close', async () => {
    localStorage.setItem('kelpa:tray-enabled', 'true');
    const adapter = new DesktopPlatformAdapter(pageTransport);
    const stop = installDesktopIntegration({ ...context(), adapter });
    await settle();
    host.deliver('app-exit', null);
    await settle();
    expect(sent('window.close')).toEqual([{}]);
    expect(resolveMainCloseMode(adapter)).toBe('exit');
    expect(resolveMainCloseMode(adapter)).toBe('hide');
    stop();
  });

  it('removes its subscriptions', async () => {
    const stop = installDesktopIntegration(context());
    await settle();
    stop();
    await settle();
    expect(host.subscriptions.size).toBe(0);
  });
});

describe('close mode and the tray switch', () => {
  it('hides with the tray on, exits with it off, and exits once after Quit', () => {
    const adapter = new DesktopPlatformAdapter(pageTransport);
    expect(resolveMainCloseMode(adapter)).toBe('exit');
    localStorage.setItem('kelpa:tray-enabled', 'true');
    expect(resolveMainCloseMode(adapter)).toBe('hide');
    markAppExit();
    expect(resolveMainCloseMode(adapter)).toBe('exit');
    expect(resolveMainCloseMode(adapter)).toBe('hide');
  });

  it('stores the switch first, then shows the icon and asks for or clears background presence', async () => {
    const adapter = new DesktopPlatformAdapter(pageTransport);
    await applyTrayPreference(
      adapter,
      true,
      () => 's',
      () => 'r',
    );
    expect(localStorage.getItem('kelpa:tray-enabled')).toBe('true');
    await applyTrayPreference(
      adapter,
      false,
      () => 's',
      () => 'r',
    );
    expect(localStorage.getItem('kelpa:tray-enabled')).toBe('false');
    expect(host.log().filter((c) => c !== 'event.listen')).toEqual([
      'set_tray_enabled',
      'enable_background_presence',
      'set_tray_enabled',
      'clear_background_presence',
    ]);
  });

  it('rejects when the icon cannot be shown, with the value stored anyway', async () => {
    host.on('set_tray_enabled', () => {
      throw new HostFailure('no tray');
    });
    const adapter = new DesktopPlatformAdapter(pageTransport);
    await expect(
      applyTrayPreference(
        adapter,
        true,
        () => 's',
        () => 'r',
      ),
    ).rejects.toThrow('no tray');
    expect(localStorage.getItem('kelpa:tray-enabled')).toBe('true');
    expect(sent('enable_background_presence')).toEqual([]);
  });
});

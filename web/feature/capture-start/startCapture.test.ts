// @vitest-environment jsdom
// The capture start of the main page against the page's real host client and platform adapter,
// with a stand-in host that keeps the windows and answers the capture commands.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n, initTextResource } from '../../locales';
import { DesktopPlatformAdapter } from '../../platform/adapter';
import { pageTransport } from '../../platform/host/transport';
import { FakeHost, HostFailure, settle } from '../../platform/host/testing/fakeHost';
import { SETTING_KEYS } from '../../platform/settings';
import type { CaptureFailureContent, PermissionNotice } from './captureFailure';
import type { CaptureNotices, CaptureSavedNotice } from './notices';
import { CAPTURE_PAGE_START_LIMIT_MS } from './captureWindow';
import { HIDE_SETTLE_MS, requestScreenCapture, startScreenCapture, type CaptureStartOptions } from './startCapture';

const TEMP = '/home/u/.local/share/com.kelpa.desktop/capture-tmp';
const FRAME = `${TEMP}/2026-12-14_02-10-00.png`;

interface Desk {
  host: FakeHost;
  labels: string[];
  /** What happened on the host side, in order. */
  steps: string[];
  created: Record<string, unknown>[];
  captureAnswer: () => unknown;
  permissionAnswer: () => unknown;
  createFails: string | null;
  /** The next window creation fails with this text, the later ones succeed. */
  createFailsOnce: string | null;
  /** A window made ahead of its frame says, from its page, that it listens. */
  pageStarts: boolean;
}

/** The notices shown, in order, with what they carried. */
type Shown = [string, ...unknown[]];

let desk: Desk;
let adapter: DesktopPlatformAdapter;
let shown: Shown[];
let options: CaptureStartOptions;
let waits: number[];

function makeNotices(): CaptureNotices {
  let n = 0;
  return {
    sectionOff: (reason) => void shown.push(['sectionOff', reason]),
    failure: (content: CaptureFailureContent) => void shown.push(['failure', content.title, content.message, content.autoClose]),
    ask: (notice: PermissionNotice, onAllow) => {
      const id = `ask-${++n}`;
      shown.push(['ask', id, notice.title, notice.copyExtra, notice.command, onAllow]);
      return id;
    },
    granted: (id, startCapture) => void shown.push(['granted', id, startCapture]),
    deniedByUser: (id) => void shown.push(['deniedByUser', id]),
    noDialog: (id, notice) => void shown.push(['noDialog', id, notice.command]),
    requestFailed: (id, error) => void shown.push(['requestFailed', id, error instanceof Error ? error.message : String(error)]),
    captureSaved: (notice: CaptureSavedNotice) => void shown.push(['captureSaved', notice.drawingId]),
  };
}

function install(platform: 'linux' | 'windows' = 'linux') {
  const host = new FakeHost('main');
  // Another platform than the one this build runs on, as the host would name it.
  (window as { __KELPA__?: unknown }).__KELPA__ = Object.freeze({ windowLabel: 'main', platform });
  desk = {
    host,
    labels: ['main'],
    steps: [],
    created: [],
    captureAnswer: () => ({ path: FRAME, width: 1600, height: 1000 }),
    permissionAnswer: () => 'granted',
    createFails: null,
    createFailsOnce: null,
    pageStarts: true,
  };
  host
    .on('window.get_all_windows', () => [...desk.labels])
    .on('window.hide', (args) => void desk.steps.push(`hide ${String(args['label'] ?? 'main')}`))
    .on('show_main_window', () => void desk.steps.push('show main'))
    .on('is_flatpak', () => false)
    .on('path.resolve_directory', (args) => `/home/u/.local/share/com.kelpa.desktop/${String(args['path'])}`)
    .on('request_screenshot_permission', () => {
      desk.steps.push('ask permission');
      return desk.permissionAnswer();
    })
    .on('capture_monitor', (args) => {
      desk.steps.push(`capture ${JSON.stringify(args)}`);
      return desk.captureAnswer();
    })
    .on('webview.create_webview_window', (args) => {
      const o = args['options'] as Record<string, unknown>;
      desk.steps.push(`create ${String(o['label'])}`);
      if (desk.createFails !== null) throw new HostFailure(desk.createFails);
      const once = desk.createFailsOnce;
      desk.createFailsOnce = null;
      if (once !== null) throw new HostFailure(once);
      if (desk.labels.includes(String(o['label']))) throw new HostFailure(`a window with label \`${String(o['label'])}\` already exists`);
      desk.created.push(o);
      desk.labels.push(String(o['label']));
      // The page of a window made ahead of its frame listens, then says so with its token.
      const token = new URLSearchParams(String(o['url']).split('?')[1]).get('await');
      if (token !== null && desk.pageStarts) setTimeout(() => host.deliver('capture-page-ready', { token }), 0);
      return null;
    })
    .on('window.close', (args) => {
      const label = String(args['label'] ?? 'main');
      desk.steps.push(`close ${label}`);
      desk.labels = desk.labels.filter((l) => l !== label);
      return null;
    });
  adapter = new DesktopPlatformAdapter(pageTransport);
}

beforeEach(async () => {
  initTextResource();
  await i18n.changeLanguage('en');
  localStorage.clear();
  shown = [];
  waits = [];
  options = {
    notices: makeNotices(),
    wait: async (ms) => {
      desk.steps.push(`wait ${ms}`);
      waits.push(ms);
    },
  };
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  desk.host.uninstall();
  vi.restoreAllMocks();
});

const memo = () => localStorage.getItem(SETTING_KEYS.capturePermission);

/** The frames handed to an overlay made ahead of them. */
const frameEvents = () =>
  desk.host.requests.filter((r) => r.cmd === 'event.emit' && r.args['event'] === 'capture-frame').map((r) => r.args['payload']);

describe('a capture from the event, the shortcut or a second launch', () => {
  it('hides the main window, makes the hidden overlay while it waits and captures the primary monitor into capture-tmp, then hands the overlay its frame', async () => {
    install();
    await startScreenCapture(adapter, 'external', options);
    // The overlay's window is made during the pause; the capture comes after the pause.
    expect(desk.steps[0]).toBe('hide main');
    expect(desk.steps.slice(1).sort()).toEqual(
      ['create capture', `capture ${JSON.stringify({ monitorId: null, outputDir: TEMP })}`, `wait ${HIDE_SETTLE_MS}`].sort(),
    );
    expect(desk.steps.indexOf(`wait ${HIDE_SETTLE_MS}`)).toBeLessThan(desk.steps.findIndex((step) => step.startsWith('capture ')));
    expect(HIDE_SETTLE_MS).toBe(250);
    const token = new URLSearchParams(String(desk.created[0]?.['url']).split('?')[1]).get('await');
    expect(token).toMatch(/^[0-9a-f-]{36}$/);
    expect(desk.created[0]).toEqual({
      label: 'capture',
      url: `capture.html?await=${token}`,
      title: 'Kelpa — Захват экрана',
      decorations: false,
      transparent: false,
      alwaysOnTop: true,
      fullscreen: true,
      visible: false,
      focus: true,
      backgroundColor: [0, 0, 0],
    });
    // The frame goes out once the page listens, with the page's token.
    expect(frameEvents()).toEqual([{ token, path: FRAME }]);
    // The overlay brings the main window back; nothing is shown here.
    expect(shown).toEqual([]);
    expect(memo()).toBe('granted');
  });

  it("makes the overlay on the frame's URL when it could not be made ahead, every character of the path encoded but letters, digits and - _ . ! ~ * ' ( )", async () => {
    install();
    desk.createFailsOnce = 'busy display';
    desk.captureAnswer = () => ({ path: "/tmp/a b/ü&?#%+'(x)*~!.png", width: 8, height: 8 });
    await startScreenCapture(adapter, 'external', options);
    expect(desk.steps.filter((step) => step === 'create capture')).toHaveLength(2);
    expect(desk.created[0]?.['url']).toBe("capture.html?src=%2Ftmp%2Fa%20b%2F%C3%BC%26%3F%23%25%2B'(x)*~!.png");
    expect(frameEvents()).toEqual([]);
    expect(shown).toEqual([]);
  });

  it('makes the overlay on the frame when the one made ahead has closed meanwhile', async () => {
    install();
    desk.captureAnswer = () => {
      // The waiting page gave up on its frame as the capture ran long (a portal's dialog).
      desk.labels = desk.labels.filter((label) => label !== 'capture');
      return { path: FRAME, width: 1600, height: 1000 };
    };
    await startScreenCapture(adapter, 'external', options);
    expect(frameEvents()).toEqual([]);
    expect(desk.created.map((o) => String(o['url']).split('=')[0])).toEqual(['capture.html?await', 'capture.html?src']);
    expect(shown).toEqual([]);
  });

  it('closes the overlay made ahead and shows the failure when its page never starts', async () => {
    install();
    desk.pageStarts = false;
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'], shouldAdvanceTime: true });
    try {
      const done = startScreenCapture(adapter, 'external', options);
      await vi.waitFor(() => expect(desk.steps.some((step) => step.startsWith('capture '))).toBe(true));
      await vi.advanceTimersByTimeAsync(CAPTURE_PAGE_START_LIMIT_MS);
      await done;
    } finally {
      vi.useRealTimers();
    }
    expect(desk.steps.slice(-2)).toEqual(['close capture', 'show main']);
    expect(frameEvents()).toEqual([]);
    expect(shown).toEqual([['failure', 'Could not save the capture', 'the capture window did not start', undefined]]);
  });

  it('refuses with the gray notice and touches nothing while the drawings section is off', async () => {
    install();
    localStorage.setItem(SETTING_KEYS.drawingsEnabled, 'false');
    requestScreenCapture(adapter, 'external', options);
    await settle();
    expect(shown).toEqual([['sectionOff', 'capture']]);
    expect(desk.host.requests).toEqual([]);
  });

  it('leaves an open overlay on its own frame and keeps the main window hidden', async () => {
    install();
    desk.labels.push('capture');
    await startScreenCapture(adapter, 'external', options);
    expect(desk.steps).toEqual(['hide main', 'wait 250', expect.stringMatching(/^capture /)]);
    expect(shown).toEqual([]);
  });

  it('takes an overlay created meanwhile by an earlier capture as already open', async () => {
    install();
    desk.createFails = 'a window with label `capture` already exists';
    await startScreenCapture(adapter, 'external', options);
    expect(desk.steps.at(-1)).toBe('create capture');
    expect(shown).toEqual([]);
  });

  it.each([
    ['the capture fails', () => (desk.captureAnswer = failing('capture: no screen')), 'capture: no screen'],
    [
      'the frame did not reach a file',
      () => (desk.captureAnswer = failing('capture_local_failure:  disk full ')),
      'The capture did not reach a file: disk full',
    ],
    ['the overlay window cannot be created', () => (desk.createFails = 'cannot open a display'), 'cannot open a display'],
  ])('brings the main window back with the red capture failure when %s', async (_what, arrange, message) => {
    install();
    arrange();
    await startScreenCapture(adapter, 'external', options);
    expect(desk.steps.at(-1)).toBe('show main');
    // An overlay made ahead of its frame does not stay behind.
    expect(desk.labels).toEqual(['main']);
    expect(shown).toEqual([['failure', 'Could not save the capture', message, undefined]]);
    // The frame stays for the start-up scan.
    expect(desk.host.log()).not.toContain('fs.remove');
  });
});

function failing(text: string) {
  return () => {
    throw new HostFailure(text);
  };
}

describe('a capture asked for inside the main window on Linux', () => {
  it.each([
    { stored: null, answer: 'granted', asks: true, captures: true, after: 'granted', notice: [] },
    { stored: null, answer: 'declined', asks: true, captures: false, after: 'denied', notice: [['deniedByUser', undefined]] },
    {
      stored: null,
      answer: 'noDialog',
      asks: true,
      captures: false,
      after: null,
      notice: [['noDialog', undefined, 'flatpak permission-set screenshot screenshot "" yes']],
    },
    { stored: 'denied', answer: 'declined', asks: false, captures: true, after: 'granted', notice: [] },
    { stored: 'granted', answer: 'declined', asks: false, captures: true, after: 'granted', notice: [] },
    { stored: 'garbage', answer: 'declined', asks: true, captures: false, after: 'denied', notice: [['deniedByUser', undefined]] },
  ])('memo $stored, answer $answer', async ({ stored, answer, asks, captures, after, notice }) => {
    install();
    if (stored !== null) localStorage.setItem(SETTING_KEYS.capturePermission, stored);
    desk.permissionAnswer = () => answer;
    await startScreenCapture(adapter, 'window', options);
    expect(desk.steps.includes('ask permission')).toBe(asks);
    expect(desk.steps.includes('hide main')).toBe(captures);
    expect(desk.steps.includes('create capture')).toBe(captures);
    expect(memo()).toBe(after);
    expect(shown).toEqual(notice);
  });

  it('goes on when the permission question itself fails, since the user did not click anything', async () => {
    install();
    desk.permissionAnswer = failing('no portal');
    await startScreenCapture(adapter, 'window', options);
    expect(desk.steps).toContain('create capture');
    expect(shown).toEqual([]);
  });

  it('asks nothing on another platform', async () => {
    install('windows');
    await startScreenCapture(adapter, 'window', options);
    expect(desk.steps).not.toContain('ask permission');
    expect(memo()).toBe('granted');
  });

  it('after a portal refusal forgets the remembered grant, offers "allow", and a granted click offers a new capture', async () => {
    install();
    localStorage.setItem(SETTING_KEYS.capturePermission, 'granted');
    desk.captureAnswer = failing('portal_permission_denied: the user said no ');
    await startScreenCapture(adapter, 'external', options);
    expect(desk.steps.at(-1)).toBe('show main');
    expect(memo()).toBeNull();
    const ask = shown[0]!;
    expect(ask.slice(0, 5)).toEqual([
      'ask',
      'ask-1',
      'Screenshot permission needed',
      'the user said no',
      'flatpak permission-set screenshot screenshot "" yes',
    ]);

    // The user clicks "allow"; the system says yes.
    desk.captureAnswer = () => ({ path: FRAME, width: 1600, height: 1000 });
    desk.permissionAnswer = () => 'granted';
    await (ask[5] as () => Promise<void>)();
    expect(memo()).toBe('granted');
    const granted = shown[1]!;
    expect(granted.slice(0, 2)).toEqual(['granted', 'ask-1']);

    // Its action starts a capture from inside the window.
    desk.steps = [];
    (granted[2] as () => void)();
    await vi.waitFor(() => expect(desk.steps).toContain('create capture'));
  });

  it('a failing "allow" click is reported and captures nothing', async () => {
    install();
    desk.captureAnswer = failing('portal_permission_denied: no');
    await startScreenCapture(adapter, 'external', options);
    desk.permissionAnswer = failing('portal gone');
    await (shown[0]![5] as () => Promise<void>)();
    expect(shown[1]).toEqual(['requestFailed', 'ask-1', 'portal gone']);
    expect(memo()).toBeNull();
  });

  it('a portal refusal with the memo "denied" shows the denied notice only', async () => {
    install();
    localStorage.setItem(SETTING_KEYS.capturePermission, 'denied');
    desk.captureAnswer = failing('portal_permission_denied: no');
    await startScreenCapture(adapter, 'external', options);
    expect(shown).toEqual([['deniedByUser', undefined]]);
    expect(memo()).toBe('denied');
  });
});

it('waits before the capture, with the real pause when no test shortens it', async () => {
  install();
  const start = Date.now();
  let capturedAt = 0;
  desk.captureAnswer = () => {
    capturedAt = Date.now();
    return { path: FRAME, width: 8, height: 8 };
  };
  await startScreenCapture(adapter, 'external', { notices: makeNotices() });
  expect(capturedAt - start).toBeGreaterThanOrEqual(HIDE_SETTLE_MS - 5);
  expect(waits).toEqual([]);
});

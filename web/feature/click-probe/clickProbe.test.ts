// @vitest-environment jsdom
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTextResource } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter';
import { attachClickProbe, CLICK_PROBE_KEY, type ClickProbe } from './clickProbe';
import type { ProbeClasses } from './panelScope';
import { PROBE_BUFFER_LINES, PROBE_FLUSH_DELAY } from './probeConstants';

const FOLDER = '/data/crash-logs';
const classes: ProbeClasses = {
  strip: 'strip',
  groupRow: 'row',
  tool: 'tool',
  toolActive: 'tool-on',
  swatch: 'swatch',
  swatchActive: 'swatch-on',
  size: 'size',
  sizeActive: 'size-on',
};

/** The data folder and the page storage in memory, with the adapter operations the probe uses. */
class FakeHost {
  readonly files = new Map<string, string>();
  readonly settings = new Map<string, string>();
  writes = 0;
  failWrites: Error | null = null;
  failCreate: Error | null = null;
  failStorage = false;

  constructor(readonly runtime: 'desktop' | 'browser' = 'desktop') {}

  adapter(): PlatformAdapter {
    return {
      runtime: this.runtime,
      resolveDirectory: async (_dir: string, sub?: string) => (sub === undefined ? '/data' : `/data/${sub}`),
      createDirectory: async () => {
        if (this.failCreate !== null) throw this.failCreate;
      },
      listDirectory: async (folder: string) =>
        [...this.files.keys()].filter((p) => p.startsWith(`${folder}/`)).map((p) => p.slice(folder.length + 1)),
      deleteFile: async (path: string) => void this.files.delete(path),
      writeFile: async (path: string, bytes: Uint8Array) => {
        this.writes += 1;
        if (this.failWrites !== null) throw this.failWrites;
        this.files.set(path, new TextDecoder().decode(bytes));
      },
      getSetting: (key: string) => {
        if (this.failStorage) throw new Error('storage gone');
        return this.settings.get(key) ?? null;
      },
      setSetting: (key: string, value: string) => {
        if (this.failStorage) throw new Error('storage gone');
        this.settings.set(key, value);
      },
      deleteSetting: (key: string) => {
        if (this.failStorage) throw new Error('storage gone');
        this.settings.delete(key);
      },
    } as unknown as PlatformAdapter;
  }

  probeNames(): string[] {
    return [...this.files.keys()].map((p) => p.slice(FOLDER.length + 1)).sort();
  }
}

let host: FakeHost;
let notices: string[];
let detach: (() => void) | null;
let clock: number;

beforeAll(() => initTextResource());

beforeEach(() => {
  vi.useFakeTimers();
  host = new FakeHost();
  notices = [];
  detach = null;
  clock = Date.parse('2026-12-14T05:00:00.000Z');
  document.body.innerHTML = '';
});

afterEach(() => {
  detach?.();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function attach(over: Partial<Parameters<typeof attachClickProbe>[1]> = {}): ClickProbe {
  const attached = attachClickProbe(host.adapter(), {
    classes,
    now: () => new Date(clock),
    pageTime: () => 1234.4,
    notify: (text) => notices.push(text),
    nextFrame: (run) => setTimeout(run, 0),
    ...over,
  });
  detach = attached.detach;
  return attached.probe;
}

/** Lets pending promises settle without moving the fake clock. */
async function settle() {
  for (let i = 0; i < 10; i += 1) await Promise.resolve();
}

type Rec = Record<string, unknown>;

function records(lines: readonly string[]): Rec[] {
  return lines.map((line) => JSON.parse(line) as Record<string, unknown>);
}

function fileRecords(path: string | null): Array<Record<string, unknown>> {
  const text = host.files.get(path ?? '') ?? '';
  expect(text.endsWith('\n')).toBe(true);
  return records(text.slice(0, -1).split('\n'));
}

function pressAt(element: Element, type: string, x = 10, y = 20) {
  element.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, clientX: x, clientY: y }));
}

function shortcut(init: KeyboardEventInit) {
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  document.body.dispatchEvent(event);
  return event;
}

describe('switching the probe on', () => {
  it('rotates seven probe files down to five, and the first write makes six', async () => {
    const seeded = [1, 2, 3, 4, 5, 6, 7].map((day) => `probe-2026-12-0${day}T00-00-00-000Z.log`);
    for (const name of seeded) host.files.set(`${FOLDER}/${name}`, '{}\n');
    host.files.set(`${FOLDER}/crash-2026-12-01T00-00-00-000Z.log`, 'crash');
    const probe = attach();

    expect(await probe.toggle()).toBe(true);
    expect(probe.path()).toBe(`${FOLDER}/probe-2026-12-14T05-00-00-000Z.log`);
    expect(host.probeNames()).toEqual(['crash-2026-12-01T00-00-00-000Z.log', ...seeded.slice(2)]);

    await probe.flush();
    expect(host.probeNames().filter((n) => n.startsWith('probe-'))).toEqual([...seeded.slice(2), 'probe-2026-12-14T05-00-00-000Z.log']);
    expect(fileRecords(probe.path())).toEqual([{ t: 1234, e: 'session-start', ua: navigator.userAgent, dpr: window.devicePixelRatio }]);
    expect(host.settings.get(CLICK_PROBE_KEY)).toBe('on');
    expect(notices).toEqual([`Щуп кликов ВКЛЮЧЁН.\n${probe.path()}`]);
  });

  it('outside the desktop build keeps the records in memory only and says so', async () => {
    host = new FakeHost('browser');
    const probe = attach();
    await probe.toggle(true);
    pressAt(document.body, 'mousedown');
    await vi.advanceTimersByTimeAsync(PROBE_FLUSH_DELAY * 2);
    await probe.flush();

    expect(probe.path()).toBeNull();
    expect(host.writes).toBe(0);
    expect(records(probe.lines()).map((r) => r.e)).toEqual(['session-start', 'mousedown']);
    expect(notices).toEqual(['Щуп кликов ВКЛЮЧЁН.\nФайл лога доступен только в настольной сборке; лог хранится в памяти.']);
  });

  it('without a log folder records in memory, with one notice naming the error', async () => {
    host.failCreate = new Error(`permission denied ${'x'.repeat(300)}`);
    const probe = attach();
    await probe.toggle(true);
    pressAt(document.body, 'click');
    await vi.advanceTimersByTimeAsync(PROBE_FLUSH_DELAY);

    expect(probe.path()).toBeNull();
    expect(probe.enabled()).toBe(true);
    expect(host.writes).toBe(0);
    expect(records(probe.lines()).map((r) => r.e)).toEqual(['session-start', 'click', 'after']);
    expect(notices[0]).toBe(`Щуп: КАТАЛОГ ЛОГА НЕДОСТУПЕН\n${`permission denied ${'x'.repeat(300)}`.slice(0, 200)}`);
    expect(notices).toHaveLength(2);
  });

  it('starts at once when the stored switch is on, each start with a new file', async () => {
    host.settings.set(CLICK_PROBE_KEY, 'on');
    const first = attach();
    await settle();
    expect(first.enabled()).toBe(true);
    await first.flush();
    detach?.();
    expect(host.settings.get(CLICK_PROBE_KEY)).toBe('on');

    clock += 60_000;
    const second = attach();
    await settle();
    expect(second.enabled()).toBe(true);
    await second.flush();
    expect(host.probeNames()).toEqual(['probe-2026-12-14T05-00-00-000Z.log', 'probe-2026-12-14T05-01-00-000Z.log']);
  });

  it.each([
    ['a storage error', () => (host.failStorage = true)],
    ['another value', () => host.settings.set(CLICK_PROBE_KEY, 'yes')],
  ])('stays off at start with %s', async (_case, arrange) => {
    arrange();
    const probe = attach();
    await settle();
    expect(probe.enabled()).toBe(false);
    expect(await probe.toggle()).toBe(true);
  });
});

describe('records', () => {
  it('keep the newest lines: after 4001 records the file holds records 2 to 4001', async () => {
    const probe = attach();
    await probe.toggle(true);
    const button = document.body.appendChild(document.createElement('button'));
    for (let i = 0; i < PROBE_BUFFER_LINES; i += 1) pressAt(button, 'mouseup', i, 0);
    await probe.flush();

    const written = fileRecords(probe.path());
    expect(written).toHaveLength(PROBE_BUFFER_LINES);
    expect(written[0]).toMatchObject({ e: 'mouseup', x: 0 });
    expect(written[PROBE_BUFFER_LINES - 1]).toMatchObject({ e: 'mouseup', x: PROBE_BUFFER_LINES - 1 });
    expect(probe.lines()).toHaveLength(PROBE_BUFFER_LINES);
  });

  it(`are written ${PROBE_FLUSH_DELAY} ms after the first unwritten one, in one write, and at once on page hide`, async () => {
    const probe = attach();
    await probe.toggle(true);
    pressAt(document.body, 'mousedown');
    await vi.advanceTimersByTimeAsync(PROBE_FLUSH_DELAY - 100);
    pressAt(document.body, 'mouseup');
    await vi.advanceTimersByTimeAsync(99);
    expect(host.writes).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(host.writes).toBe(1);
    expect(fileRecords(probe.path()).map((r) => r.e)).toEqual(['session-start', 'mousedown', 'mouseup']);

    pressAt(document.body, 'pointercancel');
    window.dispatchEvent(new Event('pagehide'));
    await settle();
    expect(host.writes).toBe(2);
    expect(fileRecords(probe.path()).map((r) => r.e)).toEqual(['session-start', 'mousedown', 'mouseup', 'pointercancel']);
    await vi.advanceTimersByTimeAsync(PROBE_FLUSH_DELAY * 2);
    expect(host.writes).toBe(2);
  });

  it('name the hit element, the focused one and the press a click came from', async () => {
    document.body.innerHTML = `
      <div class="strip"><button class="tool tool-on" aria-label="Pen"></button><button class="tool" aria-label="Text"><svg class="glyph"></svg></button></div>
      <input id="field" aria-label="Title">`;
    const textTool = document.querySelectorAll('button')[1]!;
    const glyph = document.querySelector('svg')!;
    (document.getElementById('field') as HTMLInputElement).focus();
    const probe = attach();
    await probe.toggle(true);

    pressAt(glyph, 'pointerdown', 3.4, 7.6);
    pressAt(textTool, 'click', 3, 8);
    textTool.dispatchEvent(new Event('lostpointercapture', { bubbles: true }));
    await vi.advanceTimersByTimeAsync(5);

    const [down, click, lost, after] = records(probe.lines()).slice(1) as [Rec, Rec, Rec, Rec];
    expect(down).toEqual({
      t: 1234,
      e: 'pointerdown',
      x: 3,
      y: 8,
      target: {
        id: 1,
        tag: 'svg',
        cls: 'glyph',
        aria: null,
        rect: [0, 0, 0, 0],
        seg: 'tool#1',
        btn: { id: 2, disabled: false, hasOnClick: false, rect: [0, 0, 0, 0] },
      },
      efp: null,
      active: { id: 3, tag: 'INPUT', cls: '', aria: 'Title', rect: [0, 0, 0, 0], seg: null, btn: null },
      snapBefore: { ui: 'tool=0 swatch=-2 size=-2 pressed=- edit=- rows=0 islands=1', react: '' },
    });
    expect(Object.keys(click)).toEqual(['t', 'e', 'x', 'y', 'target', 'efp', 'active', 'downTargetId']);
    expect(click.downTargetId).toBe(1);
    expect(click.target).toMatchObject({ id: 2, tag: 'BUTTON', aria: 'Text', seg: 'tool#1' });
    expect(lost).toMatchObject({ e: 'lostpointercapture', x: -1, y: -1, efp: null });
    expect(after).toEqual({
      t: 1234,
      e: 'after',
      uiChanged: false,
      reactChanged: false,
      snapAfter: { ui: 'tool=0 swatch=-2 size=-2 pressed=- edit=- rows=0 islands=1', react: '' },
    });
  });

  it('after a click without a press compares nothing', async () => {
    const probe = attach();
    await probe.toggle(true);
    pressAt(document.body, 'click');
    await vi.advanceTimersByTimeAsync(5);
    const [click, after] = records(probe.lines()).slice(1) as [Rec, Rec];
    expect(click.downTargetId).toBeNull();
    expect(after).toMatchObject({ e: 'after', uiChanged: null, reactChanged: null });
  });
});

describe('writing failures', () => {
  it('log every time, show one notice per recording, and keep the records for the next write', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const probe = attach();
    await probe.toggle(true);
    host.failWrites = new Error('disk full');
    await probe.flush();
    pressAt(document.body, 'mousedown');
    await probe.flush();
    expect(errors).toHaveBeenCalledTimes(2);
    expect(errors).toHaveBeenCalledWith('[click-probe] запись лога не удалась', host.failWrites);
    expect(notices.filter((n) => n.startsWith('Щуп: ЗАПИСЬ ЛОГА НЕ УДАЛАСЬ'))).toEqual(['Щуп: ЗАПИСЬ ЛОГА НЕ УДАЛАСЬ\ndisk full']);

    host.failWrites = null;
    await probe.flush();
    expect(fileRecords(probe.path()).map((r) => r.e)).toEqual(['session-start', 'mousedown']);

    await probe.toggle(false);
    await probe.toggle(true);
    host.failWrites = new Error('disk full again');
    await probe.flush();
    expect(notices.filter((n) => n.startsWith('Щуп: ЗАПИСЬ'))).toHaveLength(2);
  });
});

describe('switching the probe off', () => {
  it('adds the stop record, writes at once, forgets the switch and stops listening', async () => {
    const probe = attach();
    await probe.toggle(true);
    pressAt(document.body, 'mouseup');
    expect(await probe.toggle(false)).toBe(false);

    expect(fileRecords(probe.path()).map((r) => r.e)).toEqual(['session-start', 'mouseup', 'session-stop']);
    expect(host.settings.has(CLICK_PROBE_KEY)).toBe(false);
    expect(notices.at(-1)).toBe('Щуп кликов ВЫКЛЮЧЕН. Лог записан.');
    pressAt(document.body, 'mouseup');
    expect(records(probe.lines()).map((r) => r.e)).toEqual(['session-start', 'mouseup', 'session-stop']);
    expect(probe.path()).not.toBeNull();
  });
});

describe('the shortcut', () => {
  it.each([
    ['Ctrl+Alt+Shift+P', { code: 'KeyP', key: 'P', ctrlKey: true, altKey: true, shiftKey: true }, true],
    ['the same physical key on a Russian layout', { code: 'KeyP', key: 'З', ctrlKey: true, altKey: true, shiftKey: true }, true],
    ['without Shift', { code: 'KeyP', key: 'p', ctrlKey: true, altKey: true }, false],
    ['another key', { code: 'KeyO', key: 'P', ctrlKey: true, altKey: true, shiftKey: true }, false],
  ])('%s', async (_case, init, switches) => {
    const probe = attach();
    const event = shortcut(init);
    await settle();
    expect(probe.enabled()).toBe(switches);
    expect(event.defaultPrevented).toBe(switches);
  });

  it('flips back and forth, and a held key does not flip again', async () => {
    const probe = attach();
    const press = { code: 'KeyP', key: 'P', ctrlKey: true, altKey: true, shiftKey: true };
    shortcut(press);
    await settle();
    expect(shortcut({ ...press, repeat: true }).defaultPrevented).toBe(true);
    await settle();
    expect(probe.enabled()).toBe(true);
    shortcut(press);
    await settle();
    expect(probe.enabled()).toBe(false);
  });

  it('and the window handle reach the same probe', async () => {
    const probe = attach();
    expect(await window.__clickProbe?.toggle()).toBe(true);
    expect(window.__clickProbe?.enabled()).toBe(true);
    expect(window.__clickProbe?.path()).toBe(probe.path());
    pressAt(document.body, 'mousedown');
    expect(window.__clickProbe?.lines()).toEqual(probe.lines());
  });
});

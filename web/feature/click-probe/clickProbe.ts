// The click probe of the main window: a hidden recorder of pointer, mouse and click events with
// what they hit, switched with Ctrl+Alt+Shift+P (the physical key) or `window.__clickProbe`. The
// switch is kept in the page storage, so a recording starts again with the next start.

import { deleteFileLogged } from '../../domain/drawings/backdrop';
import { joinPath } from '../../domain/paths';
import { i18n } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter';
import { SETTING_KEYS } from '../../platform/settings';
import { ElementIds } from './elementIds';
import type { ProbeClasses } from './panelScope';
import { ProbeBuffer } from './probeBuffer';
import { PROBE_ERROR_TEXT_MAX, PROBE_FOLDER } from './probeConstants';
import { probeFileName, probeFilesToDelete } from './probeFiles';
import { installProbeListeners } from './probeListeners';
import { showProbeNotice } from './probeNotice';

export const CLICK_PROBE_KEY = SETTING_KEYS.clickProbe;

/** What the page publishes as `window.__clickProbe`. */
interface ClickProbeHandle {
  lines(): string[];
  path(): string | null;
  enabled(): boolean;
  /** Switches to the given state, or flips it; answers the state once the switch is done. */
  toggle(on?: boolean): Promise<boolean>;
  flush(): Promise<void>;
}

declare global {
  interface Window {
    __clickProbe?: ClickProbeHandle;
  }
}

export interface ClickProbeOptions {
  readonly classes: ProbeClasses;
  readonly doc?: Document;
  readonly win?: Window;
  /** The wall clock, for the file name of a recording. */
  readonly now?: () => Date;
  readonly pageTime?: () => number;
  readonly notify?: (text: string) => void;
  readonly nextFrame?: (run: () => void) => void;
  readonly setTimer?: (run: () => void, ms: number) => unknown;
  readonly clearTimer?: (timer: unknown) => void;
}

function errorText(error: unknown): string {
  const text = error instanceof Error ? error.message : String(error);
  return text.slice(0, PROBE_ERROR_TEXT_MAX);
}

export class ClickProbe implements ClickProbeHandle {
  private on = false;
  /** Grows with every switch, so a switch-on that finishes late knows it was overtaken. */
  private generation = 0;
  private writeFailed = false;
  private removeListeners: (() => void) | null = null;
  private readonly ids = new ElementIds();
  private readonly buffer: ProbeBuffer;
  private readonly doc: Document;
  private readonly win: Window;
  private readonly notify: (text: string) => void;

  constructor(
    private readonly adapter: PlatformAdapter,
    private readonly options: ClickProbeOptions,
  ) {
    this.doc = options.doc ?? document;
    this.win = options.win ?? window;
    this.notify = options.notify ?? ((text) => showProbeNotice(text, this.doc));
    this.buffer = new ProbeBuffer({
      pageTime: options.pageTime ?? (() => performance.now()),
      writeFile: (path, text) => this.adapter.writeFile(path, new TextEncoder().encode(text)),
      onWriteFailed: (error) => this.reportWriteFailure(error),
      setTimer: options.setTimer,
      clearTimer: options.clearTimer,
    });
  }

  lines(): string[] {
    return this.buffer.lines();
  }

  path(): string | null {
    return this.buffer.path;
  }

  enabled(): boolean {
    return this.on;
  }

  async toggle(on?: boolean): Promise<boolean> {
    await this.setEnabled(on ?? !this.on);
    return this.on;
  }

  flush(): Promise<void> {
    return this.adapter.runtime === 'desktop' ? this.buffer.flush() : Promise.resolve();
  }

  /** Stops listening without touching the stored switch or adding a record (the page goes away). */
  dispose(): void {
    this.generation += 1;
    this.on = false;
    this.removeListeners?.();
    this.removeListeners = null;
  }

  async setEnabled(on: boolean): Promise<void> {
    if (on === this.on) return;
    this.generation += 1;
    if (on) await this.switchOn(this.generation);
    else await this.switchOff();
  }

  private async switchOn(generation: number): Promise<void> {
    this.on = true;
    this.storeSwitch(true);
    this.buffer.reset(null);
    this.writeFailed = false;

    let path: string | null = null;
    try {
      path = await this.prepareLogFile();
    } catch (error) {
      if (generation !== this.generation) return;
      this.writeFailed = true;
      this.notify(`${i18n.t('clickProbe.folderUnavailable')}\n${errorText(error)}`);
    }
    if (generation !== this.generation) return;
    this.buffer.path = path;

    this.removeListeners = installProbeListeners({
      doc: this.doc,
      win: this.win,
      ids: this.ids,
      classes: this.options.classes,
      add: (fields) => this.buffer.add(fields),
      flushNow: () => void this.flush(),
      nextFrame: this.options.nextFrame,
    });
    this.buffer.add({ e: 'session-start', ua: this.win.navigator.userAgent, dpr: this.win.devicePixelRatio });
    this.notify(`${i18n.t('clickProbe.switchedOn')}\n${path ?? i18n.t('clickProbe.memoryOnly')}`);
  }

  private async switchOff(): Promise<void> {
    this.on = false;
    this.storeSwitch(false);
    this.removeListeners?.();
    this.removeListeners = null;
    this.buffer.add({ e: 'session-stop' });
    await this.flush();
    this.notify(i18n.t('clickProbe.switchedOff'));
  }

  /** The new recording's file in the crash-logs folder, after the oldest probe files beyond the kept ones went. */
  private async prepareLogFile(): Promise<string | null> {
    if (this.adapter.runtime !== 'desktop') return null;
    const folder = await this.adapter.resolveDirectory('AppLocalData', PROBE_FOLDER);
    await this.adapter.createDirectory(folder, { recursive: true });
    const path = joinPath(folder, probeFileName((this.options.now ?? (() => new Date()))()));
    const names = await this.adapter.listDirectory(folder);
    for (const name of probeFilesToDelete(names)) {
      await deleteFileLogged(this.adapter, joinPath(folder, name), '[click-probe] rotation');
    }
    return path;
  }

  private reportWriteFailure(error: unknown): void {
    console.error('[click-probe] запись лога не удалась', error);
    if (this.writeFailed) return;
    this.writeFailed = true;
    this.notify(`${i18n.t('clickProbe.writeFailed')}\n${errorText(error)}`);
  }

  // Storage errors never stop the probe.
  private storeSwitch(on: boolean): void {
    try {
      if (on) this.adapter.setSetting(CLICK_PROBE_KEY, 'on');
      else this.adapter.deleteSetting(CLICK_PROBE_KEY);
    } catch {
      // Nothing to do: the switch just is not remembered.
    }
  }
}

/** Ctrl+Alt+Shift with the physical P key, whatever the keyboard layout. */
function isProbeShortcut(event: KeyboardEvent): boolean {
  return event.ctrlKey && event.altKey && event.shiftKey && !event.metaKey && event.code === 'KeyP';
}

function storedSwitchIsOn(adapter: PlatformAdapter): boolean {
  try {
    return adapter.getSetting(CLICK_PROBE_KEY) === 'on';
  } catch {
    return false;
  }
}

/**
 * Gives the page its probe: publishes `window.__clickProbe`, listens for the shortcut and starts a
 * recording when the stored switch is on. Answers the function that takes it all away again.
 */
export function attachClickProbe(adapter: PlatformAdapter, options: ClickProbeOptions): { probe: ClickProbe; detach: () => void } {
  const probe = new ClickProbe(adapter, options);
  const win = options.win ?? window;
  const handle: ClickProbeHandle = {
    lines: () => probe.lines(),
    path: () => probe.path(),
    enabled: () => probe.enabled(),
    toggle: (on?: boolean) => probe.toggle(on),
    flush: () => probe.flush(),
  };
  win.__clickProbe = handle;
  const onKey = (event: KeyboardEvent) => {
    if (!isProbeShortcut(event)) return;
    event.preventDefault();
    // A held key repeats; only the press itself switches.
    if (!event.repeat) void probe.toggle();
  };
  win.addEventListener('keydown', onKey, true);
  if (storedSwitchIsOn(adapter)) void probe.setEnabled(true);
  return {
    probe,
    detach: () => {
      win.removeEventListener('keydown', onKey, true);
      probe.dispose();
      if (win.__clickProbe === handle) delete win.__clickProbe;
    },
  };
}

let installed = false;

/** The main window's probe, once per page; a second call does nothing. */
export function installClickProbe(adapter: PlatformAdapter, classes: ProbeClasses): void {
  if (installed) return;
  installed = true;
  attachClickProbe(adapter, { classes });
}

// Scroll diagnostics of the virtual lists: "armed" once per list label and page, and a line each
// time a re-render brings a list back from offset 0 to its remembered offset. On the desktop the
// lines also go to "scroll-probe-<window label>.log" in the crash-logs folder. Only the last
// PROBE_LINE_LIMIT lines are kept, in memory and in the file, however long the page lives.

import { joinPath } from '../../domain/paths';
import type { PlatformAdapter } from '../../platform/adapter';
import { currentWindowLabel, path as hostPath } from '../../platform/host';
import { isDesktopRuntime } from '../../platform/runtime';

export const PROBE_LINE_LIMIT = 300;

/** The newest lines, at most `limit` of them, oldest first. */
export class BoundedLines {
  private readonly lines: string[] = [];
  constructor(private readonly limit: number) {}
  push(line: string): void {
    this.lines.push(line);
    if (this.lines.length > this.limit) this.lines.splice(0, this.lines.length - this.limit);
  }
  text(): string {
    return this.lines.length === 0 ? '' : `${this.lines.join('\n')}\n`;
  }
  get size(): number {
    return this.lines.length;
  }
}

/** Letters, digits, "_" and "-" stay; anything else in the label becomes "_". */
export function probeFileName(windowLabel: string): string {
  return `scroll-probe-${windowLabel.replace(/[^A-Za-z0-9_-]/g, '_')}.log`;
}

export interface ProbeSink {
  /** Rewrites the whole file with the given text. */
  write(text: string): Promise<void>;
}

/** Writes are serialised; a write asked for while one runs is done once after it, with the latest lines. */
export class ScrollProbe {
  private readonly armed = new Set<string>();
  private readonly restores = new Map<string, number>();
  readonly lines = new BoundedLines(PROBE_LINE_LIMIT);
  private writing = false;
  private again = false;

  constructor(private readonly sink: ProbeSink | null) {}

  arm(label: string): void {
    if (this.armed.has(label)) return;
    this.armed.add(label);
    this.record(`[scroll-probe] armed: ${label}`);
  }

  restored(label: string, info: { restoredTo: number; elChanged: boolean; scrollHeight: number; clientHeight: number; t: number }): void {
    const n = (this.restores.get(label) ?? 0) + 1;
    this.restores.set(label, n);
    this.record(
      `[scroll-probe] RESTORE #${n} label=${label} restoredTo=${info.restoredTo} elChanged=${info.elChanged} scrollHeight=${info.scrollHeight} clientHeight=${info.clientHeight} t=${Math.round(info.t)}`,
    );
  }

  private record(line: string): void {
    console.warn(line);
    if (this.sink === null) return;
    this.lines.push(line);
    void this.flush();
  }

  async flush(): Promise<void> {
    if (this.sink === null) return;
    if (this.writing) {
      this.again = true;
      return;
    }
    this.writing = true;
    try {
      do {
        this.again = false;
        try {
          await this.sink.write(this.lines.text());
        } catch (err) {
          console.error('[scroll-probe] file write failed', err);
        }
      } while (this.again);
    } finally {
      this.writing = false;
    }
  }
}

function desktopSink(adapter: PlatformAdapter): ProbeSink {
  return {
    async write(text) {
      const folder = joinPath(await hostPath.resolveDirectory('AppLocalData'), 'crash-logs');
      await adapter.createDirectory(folder, { recursive: true });
      await adapter.writeFile(joinPath(folder, probeFileName(currentWindowLabel() ?? 'main')), new TextEncoder().encode(text));
    },
  };
}

let pageProbe: ScrollProbe | null = null;

/** This page's probe: lines go to the console, and on the desktop also to the file. */
export function scrollProbe(adapter: PlatformAdapter | null): ScrollProbe {
  pageProbe ??= new ScrollProbe(adapter !== null && isDesktopRuntime() ? desktopSink(adapter) : null);
  return pageProbe;
}

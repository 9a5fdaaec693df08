// The records of one page's probe: JSON lines held in memory (the newest PROBE_BUFFER_LINES),
// written as a whole to the log file PROBE_FLUSH_DELAY after the first unwritten record, or at
// once when asked. A failed write is reported through `onWriteFailed` and retried by the next one.

import { PROBE_BUFFER_LINES, PROBE_FLUSH_DELAY } from './probeConstants';

export interface ProbeBufferDeps {
  /** Milliseconds since the page started. */
  readonly pageTime: () => number;
  /** Replaces the file's content with the text. */
  readonly writeFile: (path: string, text: string) => Promise<void>;
  readonly onWriteFailed: (error: unknown) => void;
  readonly setTimer?: (run: () => void, ms: number) => unknown;
  readonly clearTimer?: (timer: unknown) => void;
}

export class ProbeBuffer {
  private buffer: string[] = [];
  private timer: unknown = null;
  /** Where the lines are written; null keeps them in memory only. */
  path: string | null = null;

  constructor(private readonly deps: ProbeBufferDeps) {}

  /** Empties the buffer for a new recording. */
  reset(path: string | null): void {
    this.buffer = [];
    this.path = path;
  }

  /** Appends {t, …fields} as one line and schedules a write unless one is pending. */
  add(fields: Record<string, unknown>): void {
    this.buffer.push(JSON.stringify({ t: Math.round(this.deps.pageTime()), ...fields }));
    if (this.buffer.length > PROBE_BUFFER_LINES) this.buffer.splice(0, this.buffer.length - PROBE_BUFFER_LINES);
    if (this.timer === null) {
      const setTimer = this.deps.setTimer ?? ((run, ms) => setTimeout(run, ms));
      this.timer = setTimer(() => {
        this.timer = null;
        void this.flush();
      }, PROBE_FLUSH_DELAY);
    }
  }

  lines(): string[] {
    return [...this.buffer];
  }

  /** Writes the whole buffer now; nothing without a path or lines. */
  async flush(): Promise<void> {
    if (this.timer !== null) {
      const clearTimer = this.deps.clearTimer ?? ((timer) => clearTimeout(timer as ReturnType<typeof setTimeout>));
      clearTimer(this.timer);
      this.timer = null;
    }
    const path = this.path;
    if (path === null || this.buffer.length === 0) return;
    try {
      await this.deps.writeFile(path, `${this.buffer.join('\n')}\n`);
    } catch (error) {
      this.deps.onWriteFailed(error);
    }
  }
}

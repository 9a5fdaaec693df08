// Helpers for the tasks store's tests: a clock the test moves by hand, and a store over it.

import type { PlatformAdapter } from '../../platform/adapter/types';
import { createTasksStore } from './createTasksStore';
import type { TaskTimers, TasksStore } from './types';

export const DEVICE = 'device-tasks-test';

/** Timers that fire only when the test advances the clock. */
export class ManualTimers implements TaskTimers {
  private now = 0;
  private next = 1;
  private readonly due = new Map<number, { at: number; run: () => void }>();

  set(run: () => void, ms: number): unknown {
    const handle = this.next++;
    this.due.set(handle, { at: this.now + ms, run });
    return handle;
  }

  clear(handle: unknown): void {
    this.due.delete(handle as number);
  }

  /** Moves the clock on, firing what falls due in order. */
  advance(ms: number): void {
    this.now += ms;
    for (;;) {
      const ready = [...this.due].filter(([, timer]) => timer.at <= this.now).sort((a, b) => a[1].at - b[1].at);
      if (ready.length === 0) return;
      const [handle, timer] = ready[0]!;
      this.due.delete(handle);
      timer.run();
    }
  }

  get waiting(): number {
    return this.due.size;
  }
}

export function testTasksStore(adapter: PlatformAdapter): { store: TasksStore; timers: ManualTimers } {
  const timers = new ManualTimers();
  return { store: createTasksStore(adapter, { timers }, DEVICE), timers };
}

export const texts = (list: readonly { text: string }[]) => list.map((task) => task.text);

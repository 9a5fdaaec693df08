// A broadcast bus in memory for the protocol's tests: every emit reaches every listener of every
// "window" at once; sends can be made to fail and are recorded.

import type { DrawingWindowBus } from './bus';

export interface FakeBus extends DrawingWindowBus {
  readonly sent: { name: string; payload: unknown }[];
  /** Makes the next `count` sends of `name` reject. */
  failNext(name: string, count: number): void;
  listenerCount(name: string): number;
}

export function createFakeBus(): FakeBus {
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const failures = new Map<string, number>();
  const sent: { name: string; payload: unknown }[] = [];
  return {
    sent,
    failNext: (name, count) => failures.set(name, count),
    listenerCount: (name) => listeners.get(name)?.size ?? 0,
    emit: async (name, payload) => {
      const left = failures.get(name) ?? 0;
      if (left > 0) {
        failures.set(name, left - 1);
        throw new Error(`send of ${name} failed`);
      }
      sent.push({ name, payload });
      for (const listener of [...(listeners.get(name) ?? [])]) listener(structuredClone(payload));
    },
    on: (name, listener) => {
      const set = listeners.get(name) ?? new Set();
      listeners.set(name, set);
      set.add(listener);
      return () => set.delete(listener);
    },
  };
}

// A platform adapter whose reads a test watches or holds back: `select` goes through the test's
// function, which is handed the real one; every other member is the adapter's own.

import type { PlatformAdapter } from '../platform/adapter';

export type Select = (sql: string, ...rest: unknown[]) => Promise<unknown>;

export function withSelect(
  base: PlatformAdapter,
  select: (real: Select, sql: string, ...rest: unknown[]) => Promise<unknown>,
): PlatformAdapter {
  return new Proxy(base, {
    get(target, key, receiver) {
      const value = Reflect.get(target, key, receiver) as unknown;
      if (typeof value !== 'function') return value;
      const call = (value as Select).bind(target);
      if (key !== 'select') return call;
      return (sql: string, ...rest: unknown[]) => select(call, sql, ...rest);
    },
  });
}

/**
 * The adapter whose whole-list reads (the reads `isWholeList` names), once armed, wait until
 * `open` is called: a database slower for the whole list than for its first screen. The test opens
 * it once the first screen shows; should none ever show, the gate opens once a first-page read
 * (`isFirstPage`; by default any read that ends in `LIMIT ?`) has answered and every other request
 * of the page has its answer (the page had all it needed to show one), so the test fails on its
 * assertions rather than hanging.
 */
export function firstScreenFirst(
  base: PlatformAdapter,
  host: { settled(): Promise<void> },
  isWholeList: (sql: string) => boolean,
  isFirstPage: (sql: string, params: readonly unknown[]) => boolean = (sql) => sql.endsWith(' LIMIT ?'),
): { adapter: PlatformAdapter; arm(): void; open(): void } {
  let gate: Promise<void> | null = null;
  let open: () => void = () => undefined;
  const adapter = withSelect(base, async (call, sql, ...rest) => {
    if (isFirstPage(sql, Array.isArray(rest[0]) ? (rest[0] as unknown[]) : [])) {
      const rows = await call(sql, ...rest);
      const release = open;
      void host.settled().then(() => release());
      return rows;
    }
    if (gate !== null && isWholeList(sql)) await gate;
    return call(sql, ...rest);
  });
  return {
    adapter,
    open() {
      open();
    },
    arm() {
      gate = new Promise<void>((resolve) => {
        open = () => {
          gate = null;
          resolve();
        };
      });
    },
  };
}

// Typed settings over the page storage. A write stores the text and tells the writing page through
// a custom window event; every other window learns of it through the storage event for the key
// (the writing page never receives its own storage event, so both are needed).

import type { PlatformAdapter } from '../adapter/types';

export interface Setting<T> {
  readonly storageKey: string;
  readonly changeEvent: string;
  /** Never fails: every stored text, an absent key included, maps to a valid value. */
  readonly parse: (stored: string | null) => T;
  get(adapter: PlatformAdapter): T;
  set(adapter: PlatformAdapter, value: T): void;
  /** Calls `listener` after every change of the key, in this page or another; answers the unsubscribe. */
  subscribe(listener: () => void): () => void;
}

export interface SettingSpec<T> {
  storageKey: string;
  changeEvent: string;
  parse: (stored: string | null) => T;
  serialize: (value: T) => string;
}

/** The change-event name of a key: the key followed by "-change". */
export function changeEventOf(storageKey: string): string {
  return `${storageKey}-change`;
}

/** Tells this page's subscribers of `changeEvent` (other pages learn through the storage event). */
export function dispatchSettingChange(changeEvent: string): void {
  if (typeof window !== 'undefined') window.dispatchEvent(new CustomEvent(changeEvent));
}

/** Calls `listener` on the window event `changeEvent` and on storage events for `storageKey`. */
export function subscribeToSetting(storageKey: string, changeEvent: string, listener: () => void): () => void {
  if (typeof window === 'undefined') return () => {};
  const onChange = () => listener();
  const onStorage = (event: StorageEvent) => {
    if (event.key === storageKey) listener();
  };
  window.addEventListener(changeEvent, onChange);
  window.addEventListener('storage', onStorage);
  return () => {
    window.removeEventListener(changeEvent, onChange);
    window.removeEventListener('storage', onStorage);
  };
}

export function createSetting<T>({ storageKey, changeEvent, parse, serialize }: SettingSpec<T>): Setting<T> {
  return {
    storageKey,
    changeEvent,
    parse,
    get: (adapter) => parse(adapter.getSetting(storageKey)),
    set: (adapter, value) => {
      adapter.setSetting(storageKey, serialize(value));
      dispatchSettingChange(changeEvent);
    },
    subscribe: (listener) => subscribeToSetting(storageKey, changeEvent, listener),
  };
}

/** "true" or "1" read true, any other text false, an absent key the default; stored "true"/"false". */
export function createBooleanSetting({
  storageKey,
  changeEvent,
  defaultValue,
}: {
  storageKey: string;
  changeEvent: string;
  defaultValue: boolean;
}): Setting<boolean> {
  return createSetting({
    storageKey,
    changeEvent,
    parse: (stored) => (stored === null ? defaultValue : stored === 'true' || stored === '1'),
    serialize: (value) => (value ? 'true' : 'false'),
  });
}

export type SortDirection = 'asc' | 'desc';
export type GroupBy = 'none' | 'day' | 'week' | 'month';

/** A list's order; a null sortBy or sortDirection means the list's automatic order. */
export interface OrderValue<F extends string> {
  readonly sortBy: F | null;
  readonly sortDirection: SortDirection | null;
  readonly groupBy: GroupBy;
}

export interface OrderSetting<F extends string> extends Setting<OrderValue<F>> {
  readonly sortFields: readonly F[];
}

/** Parses an order stored as JSON {sortBy, sortDirection, groupBy}; anything unusable reads automatic. */
export function parseOrder<F extends string>(stored: string | null, sortFields: readonly F[]): OrderValue<F> {
  const automatic: OrderValue<F> = { sortBy: null, sortDirection: null, groupBy: 'none' };
  if (stored === null) return automatic;
  let value: unknown;
  try {
    value = JSON.parse(stored);
  } catch {
    return automatic;
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return automatic;
  const { sortBy, sortDirection, groupBy } = value as Record<string, unknown>;
  return {
    sortBy: (sortFields as readonly unknown[]).includes(sortBy) ? (sortBy as F) : null,
    sortDirection: sortDirection === 'asc' || sortDirection === 'desc' ? sortDirection : null,
    groupBy: groupBy === 'day' || groupBy === 'week' || groupBy === 'month' ? groupBy : 'none',
  };
}

export function createOrderSetting<F extends string>({
  storageKey,
  changeEvent,
  sortFields,
}: {
  storageKey: string;
  changeEvent: string;
  sortFields: readonly F[];
}): OrderSetting<F> {
  const setting = createSetting<OrderValue<F>>({
    storageKey,
    changeEvent,
    parse: (stored) => parseOrder(stored, sortFields),
    serialize: ({ sortBy, sortDirection, groupBy }) => JSON.stringify({ sortBy, sortDirection, groupBy }),
  });
  return { ...setting, sortFields };
}

/**
 * A decimal integer read from the leading digits of the text ("12px" reads 12); an absent or
 * non-numeric text reads `fallback`, other values are clamped to min..max.
 */
export function parseClampedInteger(stored: string | null, fallback: number, min: number, max: number): number {
  if (stored === null) return fallback;
  const n = Number.parseInt(stored, 10);
  if (Number.isNaN(n)) return fallback;
  return Math.min(max, Math.max(min, n));
}

export function createIntegerSetting({
  storageKey,
  changeEvent,
  defaultValue,
  min,
  max,
}: {
  storageKey: string;
  changeEvent: string;
  defaultValue: number;
  min: number;
  max: number;
}): Setting<number> {
  const clamp = (n: number) => Math.min(max, Math.max(min, Math.trunc(n)));
  return createSetting({
    storageKey,
    changeEvent,
    parse: (stored) => parseClampedInteger(stored, defaultValue, min, max),
    serialize: (value) => String(Number.isFinite(value) ? clamp(value) : defaultValue),
  });
}

/** A setting with a fixed set of text values; any other text reads `defaultValue`. */
export function createChoiceSetting<T extends string>({
  storageKey,
  changeEvent,
  values,
  defaultValue,
}: {
  storageKey: string;
  changeEvent: string;
  values: readonly T[];
  defaultValue: T;
}): Setting<T> {
  return createSetting({
    storageKey,
    changeEvent,
    parse: (stored) => ((values as readonly (string | null)[]).includes(stored) ? (stored as T) : defaultValue),
    serialize: (value) => value,
  });
}

// Values between the development database and the data layer: parameters as the desktop host
// binds them (booleans as 1 or 0), rows with plain numbers.

import type { Row, SqlValue } from './types';

type BoundValue = null | string | number;

function describe(value: unknown): string {
  if (typeof value === 'bigint') return `${value}n`;
  if (value instanceof Uint8Array) return `Uint8Array(${value.length})`;
  try {
    return JSON.stringify(value) ?? String(value);
  } catch {
    return String(value);
  }
}

/** null, text and numbers pass; a boolean becomes 1 or 0; anything else fails the statement. */
export function bindSqlParams(params: readonly SqlValue[]): BoundValue[] {
  return params.map((value: unknown) => {
    if (value === null || typeof value === 'string' || typeof value === 'number') return value;
    if (typeof value === 'boolean') return value ? 1 : 0;
    throw new Error(`unsupported SQL parameter value: ${describe(value)}`);
  });
}

/** Big integers become ordinary numbers; null, text and numbers stay; anything else fails. */
export function normaliseRow(row: Record<string, unknown>): Row {
  const out: Row = {};
  for (const [column, value] of Object.entries(row)) {
    if (typeof value === 'bigint') out[column] = Number(value);
    else if (value === null || typeof value === 'string' || typeof value === 'number') out[column] = value;
    else throw new Error(`sqlJsAdapter: unsupported column value for "${column}": ${describe(value)}`);
  }
  return out;
}

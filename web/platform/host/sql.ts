// The SQL service ("sql.*"): databases opened by URL ("sqlite:/abs/path/notes.db"), statements
// with positional parameters, each run on whichever pooled connection is free. Statements that
// must share one transaction go through the transaction commands instead (../adapter).

import { invoke } from './ipc';

export type SqlValue = null | string | number | boolean;

/** Opens the database (applying pending migrations at the first load of a process). */
export async function load(db: string): Promise<void> {
  await invoke('sql.load', { db });
}

/** Runs one statement; the host's answer is passed on as it came (see the adapter's reader). */
export function execute(db: string, query: string, values: readonly SqlValue[]): Promise<unknown> {
  return invoke<unknown>('sql.execute', { db, query, values });
}

/**
 * Runs one query and answers its rows as objects keyed by column name. With `supersede`, a later
 * query of this page under the same key stops this one (the host answers it with an error).
 */
export function select(db: string, query: string, values: readonly SqlValue[], supersede?: string): Promise<unknown> {
  return invoke<unknown>('sql.select', supersede === undefined ? { db, query, values } : { db, query, values, supersede });
}

export async function close(db?: string): Promise<void> {
  await invoke('sql.close', db === undefined ? {} : { db });
}

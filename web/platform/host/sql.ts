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

/** Runs one query and answers its rows as objects keyed by column name. */
export function select(db: string, query: string, values: readonly SqlValue[]): Promise<unknown> {
  return invoke<unknown>('sql.select', { db, query, values });
}

export async function close(db?: string): Promise<void> {
  await invoke('sql.close', db === undefined ? {} : { db });
}

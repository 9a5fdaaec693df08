// The SQL service ("sql.*"): databases opened by URL ("sqlite:/abs/path/notes.db"), statements
// with positional parameters, each run on whichever pooled connection is free. Statements that
// must share one transaction go through the transaction commands instead (../adapter).

import { pageCommands, type CommandSender } from './ipc';

/** A statement parameter. Booleans are bound as 1 or 0. */
export type SqlValue = null | string | number | boolean;

/** The SQL service of the host that `host` reaches. */
export function sqlService(host: CommandSender) {
  return {
    /** Opens the database (applying pending migrations at the first load of a process). */
    async load(db: string): Promise<void> {
      await host.invoke('sql.load', { db });
    },

    /** Runs one statement; the host's answer is passed on as it came (see the adapter's reader). */
    execute(db: string, query: string, values: readonly SqlValue[]): Promise<unknown> {
      return host.invoke<unknown>('sql.execute', { db, query, values });
    },

    /**
     * Runs one query and answers its rows as objects keyed by column name. With `supersede`, a later
     * query of this page under the same key stops this one (the host answers it with an error).
     */
    select(db: string, query: string, values: readonly SqlValue[], supersede?: string): Promise<unknown> {
      return host.invoke<unknown>('sql.select', supersede === undefined ? { db, query, values } : { db, query, values, supersede });
    },

    async close(db?: string): Promise<void> {
      await host.invoke('sql.close', db === undefined ? {} : { db });
    },
  };
}

export type SqlService = ReturnType<typeof sqlService>;

export const { load, execute, select, close } = sqlService(pageCommands);

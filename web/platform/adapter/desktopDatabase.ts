// The desktop adapter's database traffic, all in one place: the program's database commands
// (get_db_url, the load-failure record, the five transaction commands) and the framework's SQL
// service. Wire shapes:
//   get_db_url {}                                  -> "sqlite:/abs/path/notes.db"
//   get_db_load_failure {}                         -> text | null
//   record_db_load_failure {message}               -> text (the first failure recorded this run)
//   sql.load {db}                                  -> anything (success is what counts)
//   sql.execute {db, query, values}                -> ExecuteResult (see readExecuteResult)
//   sql.select {db, query, values, supersede?}     -> [row objects]
//   begin_transaction {db}                         -> transaction id (number)
//   execute_in_transaction {id, sql, values}       -> {rowsAffected, lastInsertId}
//   select_in_transaction {id, sql, values}        -> [row objects]
//   commit_transaction {id}, rollback_transaction {id} -> null

import type { CommandSender } from '../host/ipc';
import { sqlService } from '../host/sql';
import type { ExecuteResult, Row, SqlValue, TransactionHandle } from './types';

/** The database commands of the host that `host` reaches. */
export function databaseCommands(host: CommandSender) {
  const sql = sqlService(host);
  return {
    async getDbUrl(): Promise<string> {
      const url = await host.invoke<unknown>('get_db_url');
      if (typeof url !== 'string') throw new TypeError('get_db_url: the host answered no text');
      return url;
    },

    async getDbLoadFailure(): Promise<string | null> {
      const recorded = await host.invoke<unknown>('get_db_load_failure');
      return typeof recorded === 'string' ? recorded : null;
    },

    async recordDbLoadFailure(message: string): Promise<string> {
      const first = await host.invoke<unknown>('record_db_load_failure', { message });
      return typeof first === 'string' ? first : message;
    },

    async loadDatabase(url: string): Promise<void> {
      await sql.load(url);
    },

    async executeStatement(url: string, query: string, values: readonly SqlValue[]): Promise<ExecuteResult> {
      return readExecuteResult(await sql.execute(url, query, values));
    },

    async selectRows(url: string, query: string, values: readonly SqlValue[], supersede?: string): Promise<Row[]> {
      return readRows(await sql.select(url, query, values, supersede));
    },

    async beginTransaction(url: string): Promise<TransactionHandle> {
      const id = await host.invoke<unknown>('begin_transaction', { db: url });
      if (typeof id !== 'number' || !Number.isSafeInteger(id) || id <= 0) {
        throw new TypeError(`begin_transaction: the host answered no transaction id: ${JSON.stringify(id)}`);
      }
      return id;
    },

    async executeInTransaction(id: TransactionHandle, query: string, values: readonly SqlValue[]): Promise<ExecuteResult> {
      return readExecuteResult(await host.invoke<unknown>('execute_in_transaction', { id, sql: query, values }));
    },

    async selectInTransaction(id: TransactionHandle, query: string, values: readonly SqlValue[]): Promise<Row[]> {
      return readRows(await host.invoke<unknown>('select_in_transaction', { id, sql: query, values }));
    },

    async commitTransaction(id: TransactionHandle): Promise<void> {
      await host.invoke('commit_transaction', { id });
    },

    async rollbackTransaction(id: TransactionHandle): Promise<void> {
      await host.invoke('rollback_transaction', { id });
    },
  };
}

export type DatabaseCommands = ReturnType<typeof databaseCommands>;

/**
 * An execute answer, the object {rowsAffected, lastInsertId}. An absent (or non-numeric) last
 * insert id becomes null.
 */
function readExecuteResult(value: unknown): ExecuteResult {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) {
    throw new TypeError(`the host answered no statement result: ${JSON.stringify(value)}`);
  }
  const rows = (value as Record<string, unknown>)['rowsAffected'];
  const last = (value as Record<string, unknown>)['lastInsertId'];
  return {
    rowsAffected: typeof rows === 'number' ? rows : 0,
    lastInsertId: typeof last === 'number' && Number.isFinite(last) ? last : null,
  };
}

function readRows(value: unknown): Row[] {
  if (!Array.isArray(value)) throw new TypeError(`the host answered no list of rows: ${JSON.stringify(value)}`);
  return value as Row[];
}

// The page's copy of the schema migrations and its start-up step. On the desktop the host's SQL
// service applies the migrations when the database is first loaded and keeps its journal; the
// main page only checks that journal against its own list and copies the schema version into
// `meta`. Where no journal exists (the browser development mode) the page applies the list itself.

import generatedMigrations from 'virtual:kelpa-migrations';
import type { DataAccess, SqlStatements } from '../../platform/adapter/types';
import { runInTransaction } from '../db/transaction';

export interface Migration {
  readonly version: number;
  readonly description: string;
  /** Single statements, each without its closing semicolon. */
  readonly statements: readonly string[];
}

export interface MigrationOutcome {
  readonly fromVersion: number;
  readonly toVersion: number;
  readonly appliedVersions: number[];
}

/** The page's list, generated at build time from the host's SQL files in src/lib/migrations. */
export const DEFAULT_MIGRATIONS: readonly Migration[] = generatedMigrations;

/** The SQL service's migration journal table. */
const MIGRATION_JOURNAL_TABLE = '_migrations';

const JOURNAL_EXISTS_SQL = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?";
const JOURNAL_VERSION_SQL = `SELECT MAX(version) AS version FROM ${MIGRATION_JOURNAL_TABLE} WHERE success = 1`;
const SCHEMA_VERSION_READ_SQL = "SELECT value FROM meta WHERE key = 'schema_version'";
const SCHEMA_VERSION_WRITE_SQL = "INSERT OR REPLACE INTO meta (key, value) VALUES ('schema_version', ?)";

const DECIMAL = /^[+-]?\d+$/;

/**
 * The `schema_version` row of `meta` as an integer: 0 when the row is missing or not text, or when
 * there is no `meta` table yet; other errors pass on. A text that is not a decimal integer fails.
 */
export async function readSchemaVersion(adapter: SqlStatements): Promise<number> {
  let rows;
  try {
    rows = await adapter.select(SCHEMA_VERSION_READ_SQL);
  } catch (err) {
    if (/no such table/i.test(err instanceof Error ? err.message : String(err))) return 0;
    throw err;
  }
  const value = rows[0]?.['value'];
  if (typeof value !== 'string') return 0;
  const text = value.trim();
  const version = Number(text);
  if (!DECIMAL.test(text) || !Number.isSafeInteger(version)) {
    throw new Error(`[migrations] meta schema_version is not a decimal integer: ${JSON.stringify(value)}`);
  }
  return version;
}

/** The refusal for a database whose schema is newer than the list of this build. */
function newerThanCodeMessage(current: number, known: number): string {
  return [
    `[migrations] database schema_version = ${current}, а этот код знает миграции только до версии ${known} — база НОВЕЕ кода, и применять к ней нечего.`,
    'Такая база либо прошла сквош списка миграций, либо создана сборкой с более длинным списком миграций.',
    'Молча продолжать работу со схемой более ранней формы нельзя (например, без CHECK-пары is_deleted / deleted_at).',
    'Сбросьте базу или запустите ту сборку, которая её создала.',
  ].join('\n');
}

/** The refusal for a migration of the list that the SQL service's journal does not record. */
function pendingUnderJournalMessage(current: number, pending: Migration): string {
  return [
    `[migrations] База ведётся журналом миграций SQL-сервиса (${MIGRATION_JOURNAL_TABLE}) и стоит на версии ${current}, ` +
      `но список страницы содержит миграцию ${pending.version} ("${pending.description}"), которую SQL-сервис не применил.`,
    'Возможные причины (страница не может их различить):',
    '1) миграция ещё не запускалась на этой базе: её применяет только приложение, при первой загрузке базы ' +
      '(скрипт вне приложения этого не делает);',
    '2) миграция упала внутри SQL-сервиса и была откачена: настоящая ошибка показана при запуске ' +
      '(записанный сбой первой загрузки), база цела;',
    '3) список миграций страницы длиннее списка хоста: в список хоста нужно добавить миграцию той же версии.',
    'Ни в одном из этих случаев применить миграцию со страницы нельзя: запись попала бы только в meta, ' +
      'и следующий запуск применил бы миграцию снова.',
  ].join('\n');
}

/**
 * The main page's start-up step: copies the journal's version into `meta`, refuses a database
 * newer than `list` or one whose journal lags behind it, and, only where no journal exists,
 * applies the pending migrations, each in its own transaction.
 */
export async function runMigrations(adapter: DataAccess, list: readonly Migration[] = DEFAULT_MIGRATIONS): Promise<MigrationOutcome> {
  const journalExists = (await adapter.select(JOURNAL_EXISTS_SQL, [MIGRATION_JOURNAL_TABLE])).length > 0;
  if (journalExists) {
    const journalVersion = (await adapter.select(JOURNAL_VERSION_SQL))[0]?.['version'];
    if (journalVersion !== null && journalVersion !== undefined) {
      await adapter.execute(SCHEMA_VERSION_WRITE_SQL, [String(journalVersion)]);
    }
  }

  const current = await readSchemaVersion(adapter);
  const known = list.reduce((max, m) => Math.max(max, m.version), 0);
  if (current > known) throw new Error(newerThanCodeMessage(current, known));

  const pending = list.filter((m) => m.version > current).sort((a, b) => a.version - b.version);
  if (journalExists && pending.length > 0) throw new Error(pendingUnderJournalMessage(current, pending[0]!));

  const appliedVersions: number[] = [];
  for (const migration of pending) {
    try {
      await runInTransaction(adapter, async (tx) => {
        for (const statement of migration.statements) await tx.execute(statement);
        await tx.execute(SCHEMA_VERSION_WRITE_SQL, [String(migration.version)]);
      });
    } catch (err) {
      const reason = err instanceof Error ? err.message : String(err);
      throw new Error(`[migrations] migration ${migration.version} ("${migration.description}") failed: ${reason}`, {
        cause: err,
      });
    }
    appliedVersions.push(migration.version);
  }

  return {
    fromVersion: current,
    toVersion: appliedVersions.at(-1) ?? current,
    appliedVersions,
  };
}

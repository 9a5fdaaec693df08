// Builds the pages' migration list from the host's SQL files (src/lib/migrations/000N_<description>.sql)
// at build time, so the two lists cannot drift apart. Pure: the caller reads the files. Any
// surprise — a file name out of pattern, a gap in the versions, a statement count that differs
// from the known list — fails the build with a message saying what differs.

import { splitSqlStatements } from './splitSql.js';

export interface MigrationSource {
  /** File name only, e.g. "0001_create_baseline_schema.sql". */
  readonly fileName: string;
  readonly sql: string;
}

export interface GeneratedMigration {
  readonly version: number;
  readonly description: string;
  readonly statements: readonly string[];
}

/** What the list is known to hold: a changed file or a new one must be looked at, not slipped in. */
const EXPECTED_MIGRATIONS: readonly {
  readonly version: number;
  readonly description: string;
  readonly hostStatements: number;
  readonly pageStatements: number;
}[] = [
  { version: 1, description: 'create_baseline_schema', hostStatements: 49, pageStatements: 48 },
  { version: 2, description: 'sti_entities', hostStatements: 58, pageStatements: 58 },
  { version: 3, description: 'backdrop_path_from_id', hostStatements: 42, pageStatements: 42 },
  { version: 4, description: 'drawing_export_files', hostStatements: 1, pageStatements: 1 },
  { version: 5, description: 'drawing_title_fts', hostStatements: 3, pageStatements: 3 },
  { version: 6, description: 'saved_filter_sort_auto', hostStatements: 1, pageStatements: 1 },
];

/** The version the host's baseline writes `schema_version` in; the pages' runner writes it itself. */
const HOST_ONLY_VERSION = 1;
const HOST_ONLY_STATEMENT = /^INSERT\s+(?:OR\s+\w+\s+)?INTO\s+meta\b[\s\S]*'schema_version'/i;

const FILE_NAME = /^(\d{4})_([a-z0-9_]+)\.sql$/;

function fail(message: string): never {
  throw new Error(`kelpa migrations: ${message}`);
}

/**
 * The pages' list from the host's files (any order; files not ending in ".sql" are ignored): each
 * file split into single statements, migration 1 without its host-only `schema_version` insert.
 */
export function generateMigrationList(sources: readonly MigrationSource[]): GeneratedMigration[] {
  const parsed = sources
    .filter((s) => s.fileName.endsWith('.sql'))
    .map((s) => {
      const match = FILE_NAME.exec(s.fileName);
      if (!match) fail(`${s.fileName}: the file name is not 000N_<description>.sql`);
      return { version: Number(match[1]), description: match[2]!, fileName: s.fileName, sql: s.sql };
    })
    .sort((a, b) => a.version - b.version);

  const found = parsed.map((p) => `${p.version} ${p.description}`).join(', ');
  const known = EXPECTED_MIGRATIONS.map((e) => `${e.version} ${e.description}`).join(', ');
  if (found !== known) fail(`the SQL files hold migrations [${found}], the known list is [${known}]`);

  return parsed.map((p, index) => {
    const expected = EXPECTED_MIGRATIONS[index]!;
    let statements: string[];
    try {
      statements = splitSqlStatements(p.sql);
    } catch (err) {
      fail(`${p.fileName}: ${err instanceof Error ? err.message : String(err)}`);
    }
    if (statements.length !== expected.hostStatements) {
      fail(`${p.fileName}: ${statements.length} statements, expected ${expected.hostStatements}`);
    }
    if (p.version === HOST_ONLY_VERSION) {
      const hostOnly = statements.filter((s) => HOST_ONLY_STATEMENT.test(s));
      if (hostOnly.length !== 1) {
        fail(`${p.fileName}: expected exactly one INSERT of schema_version into meta, found ${hostOnly.length}`);
      }
      statements = statements.filter((s) => s !== hostOnly[0]);
    }
    if (statements.length !== expected.pageStatements) {
      fail(`${p.fileName}: ${statements.length} page statements, expected ${expected.pageStatements}`);
    }
    return { version: p.version, description: p.description, statements };
  });
}

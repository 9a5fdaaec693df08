import { readdirSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { loadSqliteModule } from '../../platform/adapter/sqliteModule';
import { splitSqlStatements } from './splitSql';

const migrationsDir = fileURLToPath(new URL('../../../src/lib/migrations/', import.meta.url));

const CASES: [string, string, string[]][] = [
  ['statements lose their semicolon and surrounding blanks', '  SELECT 1;\n\n  SELECT 2 ;\n', ['SELECT 1', 'SELECT 2']],
  ['a last statement without a semicolon is kept', 'SELECT 1; SELECT 2', ['SELECT 1', 'SELECT 2']],
  ['a semicolon in a string literal', "INSERT INTO t VALUES ('a;b'); SELECT 1;", ["INSERT INTO t VALUES ('a;b')", 'SELECT 1']],
  ['doubled quotes inside a literal', "SELECT 'it''s; fine', 'x';", ["SELECT 'it''s; fine', 'x'"]],
  ['a semicolon in a "quoted" identifier', 'SELECT "a;b" FROM t;', ['SELECT "a;b" FROM t']],
  ['a semicolon in a `quoted` identifier', 'SELECT `a;b` FROM t;', ['SELECT `a;b` FROM t']],
  ['a semicolon in a [bracketed] identifier', 'SELECT [a;b] FROM t;', ['SELECT [a;b] FROM t']],
  ['a quote inside brackets does not open a literal', "SELECT [it's]; SELECT 2;", ["SELECT [it's]", 'SELECT 2']],
  ['a semicolon in a line comment', 'SELECT 1 -- not; the end\n, 2;', ['SELECT 1 -- not; the end\n, 2']],
  ['a semicolon in a block comment', 'SELECT /* ; */ 1;', ['SELECT /* ; */ 1']],
  ['comments around statements are dropped', '-- head;\n/* a; b */ SELECT 1 /* tail; */ ; -- last', ['SELECT 1']],
  ['pieces of blanks and comments are dropped', ';;\n ; -- only a comment\n/* and; this */;', []],
  ['a comment at the very end without a line feed', 'SELECT 1; -- done', ['SELECT 1']],
  ['non-ASCII text in literals and identifiers', "SELECT 'ёж;', ключ FROM таблица;", ["SELECT 'ёж;', ключ FROM таблица"]],
  [
    'a trigger body keeps its semicolons',
    'CREATE TRIGGER t_ad AFTER DELETE ON t BEGIN\n  DELETE FROM f WHERE rowid = old.rowid;\n  DELETE FROM g;\nEND;\nSELECT 1;',
    ['CREATE TRIGGER t_ad AFTER DELETE ON t BEGIN\n  DELETE FROM f WHERE rowid = old.rowid;\n  DELETE FROM g;\nEND', 'SELECT 1'],
  ],
  [
    'TEMP and TEMPORARY triggers, any letter case',
    'create temp trigger a after insert on t begin select 1; end; Create Temporary Trigger b After Insert On t Begin Select 2; End;',
    ['create temp trigger a after insert on t begin select 1; end', 'Create Temporary Trigger b After Insert On t Begin Select 2; End'],
  ],
  [
    'EXPLAIN CREATE TRIGGER is a trigger too',
    'EXPLAIN CREATE TRIGGER a AFTER INSERT ON t BEGIN SELECT 1; END; SELECT 2;',
    ['EXPLAIN CREATE TRIGGER a AFTER INSERT ON t BEGIN SELECT 1; END', 'SELECT 2'],
  ],
  [
    'CASE ... END inside a trigger body does not end the trigger',
    "CREATE TRIGGER a AFTER INSERT ON t BEGIN SELECT CASE WHEN 1 THEN 'x;' END; END; SELECT 2;",
    ["CREATE TRIGGER a AFTER INSERT ON t BEGIN SELECT CASE WHEN 1 THEN 'x;' END; END", 'SELECT 2'],
  ],
  [
    'CASE ... END; outside a trigger ends the statement',
    'INSERT INTO p SELECT CASE WHEN 1 THEN 0 ELSE 1 END;\nSELECT 2;',
    ['INSERT INTO p SELECT CASE WHEN 1 THEN 0 ELSE 1 END', 'SELECT 2'],
  ],
  [
    'TRIGGER only counts right after CREATE [TEMP]',
    'CREATE TABLE trigger_log (trigger TEXT, end_at INTEGER); DROP TRIGGER a; SELECT 1;',
    ['CREATE TABLE trigger_log (trigger TEXT, end_at INTEGER)', 'DROP TRIGGER a', 'SELECT 1'],
  ],
  [
    'a trigger ended by END at the end of the text',
    'CREATE TRIGGER a AFTER INSERT ON t BEGIN SELECT 1; END',
    ['CREATE TRIGGER a AFTER INSERT ON t BEGIN SELECT 1; END'],
  ],
  ['an empty text', '', []],
];

describe('splitSqlStatements', () => {
  it.each(CASES)('%s', (_name, sql, expected) => {
    expect(splitSqlStatements(sql)).toEqual(expected);
  });

  it.each<[string, string, string]>([
    ['string literal', "SELECT 1;\nSELECT 'open;", "unterminated 'string literal starting on line 2"],
    ['quoted identifier', 'SELECT "open', 'unterminated "identifier starting on line 1'],
    ['bracketed identifier', 'SELECT [open', 'unterminated [identifier starting on line 1'],
    ['block comment', 'SELECT 1;\n\n/* open; SELECT 2;', 'unterminated /* comment starting on line 3'],
    [
      'trigger without END',
      'SELECT 1;\nCREATE TRIGGER a AFTER INSERT ON t BEGIN SELECT 1; SELECT 2;',
      'the trigger starting on line 2 has no closing END',
    ],
  ])('refuses an unterminated %s', (_name, sql, message) => {
    expect(() => splitSqlStatements(sql)).toThrow(`splitSqlStatements: ${message}`);
  });

  it("agrees with SQLite's own sqlite3_complete on the cases and the host's migration files", async () => {
    const { capi } = await loadSqliteModule();
    const texts = [
      ...CASES.map(([, sql]) => sql),
      ...readdirSync(migrationsDir)
        .filter((name) => name.endsWith('.sql'))
        .map((name) => readFileSync(`${migrationsDir}${name}`, 'utf8')),
    ];
    for (const text of texts) {
      for (const statement of splitSqlStatements(text)) {
        // Complete with its semicolon, and not complete when cut at any semicolon inside it.
        expect(capi.sqlite3_complete(`${statement};`), statement).toBe(1);
        for (let at = statement.indexOf(';'); at >= 0; at = statement.indexOf(';', at + 1)) {
          expect(capi.sqlite3_complete(statement.slice(0, at + 1)), statement.slice(0, at + 1)).toBe(0);
        }
      }
    }
  });
});

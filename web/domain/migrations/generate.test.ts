import { readdirSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { generateMigrationList, type MigrationSource } from './generate';
import { DEFAULT_MIGRATIONS } from './migrations';
import { splitSqlStatements } from './splitSql';

const migrationsDir = fileURLToPath(new URL('../../../src/lib/migrations/', import.meta.url));

function hostFiles(): MigrationSource[] {
  return readdirSync(migrationsDir).map((fileName) => ({
    fileName,
    sql: fileName.endsWith('.sql') ? readFileSync(`${migrationsDir}${fileName}`, 'utf8') : '',
  }));
}

function withFile(fileName: string, sql: string | null): MigrationSource[] {
  const files = hostFiles().filter((f) => f.fileName !== fileName);
  return sql === null ? files : [...files, { fileName, sql }];
}

describe('the pages migration list from the host files', () => {
  const list = generateMigrationList(hostFiles());

  it('holds the six migrations with their statement counts', () => {
    expect(list.map((m) => [m.version, m.description, m.statements.length])).toEqual([
      [1, 'create_baseline_schema', 48],
      [2, 'sti_entities', 58],
      [3, 'backdrop_path_from_id', 42],
      [4, 'drawing_export_files', 1],
      [5, 'drawing_title_fts', 3],
      [6, 'saved_filter_sort_auto', 1],
    ]);
  });

  it('leaves out only the host insert of schema_version, keeping the order', () => {
    const host = splitSqlStatements(readFileSync(`${migrationsDir}0001_create_baseline_schema.sql`, 'utf8'));
    const left = host.filter((s) => !list[0]!.statements.includes(s));
    expect(left).toEqual(["INSERT INTO meta (key, value) VALUES ('schema_version', '1')"]);
    expect(list[0]!.statements).toEqual(host.filter((s) => s !== left[0]));
    expect(list[0]!.statements.slice(0, 3)).toEqual([
      expect.stringMatching(/^CREATE TABLE meta \(/),
      "INSERT INTO meta (key, value) VALUES ('local_seq_counter', '0')",
      expect.stringMatching(/^CREATE TABLE notes \(/),
    ]);
  });

  it('keeps trigger bodies whole and no statement ends in a semicolon or blank', () => {
    expect(list[4]!.statements[1]).toBe(
      "CREATE TRIGGER entities_drawing_fts_ad AFTER DELETE ON entities WHEN old.kind = 'drawing' BEGIN\n" +
        '  DELETE FROM entities_drawing_fts WHERE rowid = old.rowid;\nEND',
    );
    const triggers = list.flatMap((m) => m.statements).filter((s) => /^CREATE TRIGGER/.test(s));
    expect(triggers.length).toBeGreaterThan(0);
    for (const trigger of triggers) expect(trigger).toMatch(/;\s*END$/);
    for (const statement of list.flatMap((m) => m.statements)) expect(statement).toMatch(/^\S[\s\S]*[^\s;]$/);
  });

  it('is what the build serves as DEFAULT_MIGRATIONS', () => {
    expect(DEFAULT_MIGRATIONS).toEqual(list);
  });

  it.each<[string, MigrationSource[], string]>([
    [
      'a changed statement count',
      withFile('0006_saved_filter_sort_auto.sql', "UPDATE saved_filters SET sort_by = 'auto';\nSELECT 1;\n"),
      '0006_saved_filter_sort_auto.sql: 2 statements, expected 1',
    ],
    [
      'a missing migration',
      withFile('0004_drawing_export_files.sql', null),
      'the SQL files hold migrations [1 create_baseline_schema, 2 sti_entities, 3 backdrop_path_from_id, 5 drawing_title_fts',
    ],
    ['an unknown migration', withFile('0007_more.sql', 'SELECT 1;'), '6 saved_filter_sort_auto, 7 more], the known list is'],
    [
      'a renamed migration',
      [...withFile('0006_saved_filter_sort_auto.sql', null), { fileName: '0006_sort_auto.sql', sql: 'SELECT 1;' }],
      '6 sort_auto]',
    ],
    ['a file name out of pattern', withFile('7_extra.sql', 'SELECT 1;'), '7_extra.sql: the file name is not 000N_<description>.sql'],
    [
      'a baseline without the schema_version insert',
      withFile(
        '0001_create_baseline_schema.sql',
        readFileSync(`${migrationsDir}0001_create_baseline_schema.sql`, 'utf8').replace(
          "INSERT INTO meta (key, value) VALUES ('schema_version', '1');",
          "INSERT INTO meta (key, value) VALUES ('other_key', '1');",
        ),
      ),
      'expected exactly one INSERT of schema_version into meta, found 0',
    ],
    [
      'a file the splitter refuses',
      withFile('0006_saved_filter_sort_auto.sql', "UPDATE saved_filters SET sort_by = 'auto;\n"),
      "0006_saved_filter_sort_auto.sql: splitSqlStatements: unterminated 'string literal starting on line 1",
    ],
  ])('fails the build on %s', (_name, files, message) => {
    expect(() => generateMigrationList(files)).toThrow(message);
    expect(() => generateMigrationList(files)).toThrow(/^kelpa migrations: /);
  });
});

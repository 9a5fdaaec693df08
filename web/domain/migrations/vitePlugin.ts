// Vite plugin serving the module "virtual:kelpa-migrations": the pages' migration list generated
// from the host's SQL files each time the module is loaded (build, dev server, tests). The files
// are watched, so an edited migration reloads the dev server and a watching build.

import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Plugin } from 'vite';
import { generateMigrationList } from './generate.js';

const MIGRATIONS_MODULE_ID = 'virtual:kelpa-migrations';
const RESOLVED_ID = `\0${MIGRATIONS_MODULE_ID}`;

/** `migrationsDir`: the absolute path of the host's src/lib/migrations folder. */
export function kelpaMigrations(migrationsDir: string): Plugin {
  return {
    name: 'kelpa-migrations',
    resolveId(id) {
      return id === MIGRATIONS_MODULE_ID ? RESOLVED_ID : undefined;
    },
    load(id) {
      if (id !== RESOLVED_ID) return undefined;
      const files = readdirSync(migrationsDir)
        .filter((name) => name.endsWith('.sql'))
        .map((fileName) => {
          const path = join(migrationsDir, fileName);
          this.addWatchFile(path);
          return { fileName, sql: readFileSync(path, 'utf8') };
        });
      const list = generateMigrationList(files);
      return `export default ${JSON.stringify(list, null, 2)};\n`;
    },
  };
}

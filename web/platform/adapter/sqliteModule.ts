// The SQLite WebAssembly build of the browser development mode (FTS5 with the trigram tokenizer
// and the JSON functions are compiled in). Loaded at the first use, once per page, and shared by
// every development adapter of the page; the desktop pages never load it.

import type { Sqlite3Static } from '@sqlite.org/sqlite-wasm';

let loading: Promise<Sqlite3Static> | undefined;

export function loadSqliteModule(): Promise<Sqlite3Static> {
  loading ??= import('@sqlite.org/sqlite-wasm')
    .then((m) => m.default())
    .catch((err: unknown) => {
      loading = undefined; // a failed fetch of the module may succeed on the next try
      throw err;
    });
  return loading;
}

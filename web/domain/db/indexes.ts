// Indexes some databases have and others lack: the desktop host adds supporting indexes to the
// schema the pages' migrations make (the browser runtime's database has none of them). A statement
// that names one asks first whether it is there.

import type { SqlStatements } from '../../platform/adapter/types';

const known = new WeakMap<SqlStatements, Map<string, Promise<boolean>>>();

/** Whether the database behind `adapter` has the index `name`; asked once per adapter. */
export function hasIndex(adapter: SqlStatements, name: string): Promise<boolean> {
  let byName = known.get(adapter);
  if (byName === undefined) {
    byName = new Map();
    known.set(adapter, byName);
  }
  let answer = byName.get(name);
  if (answer === undefined) {
    const asked = adapter
      .select("SELECT 1 AS found FROM sqlite_master WHERE type = 'index' AND name = ?", [name])
      .then((rows) => rows.length > 0);
    // A failed question is asked again next time.
    asked.catch(() => byName.delete(name));
    byName.set(name, asked);
    answer = asked;
  }
  return answer;
}

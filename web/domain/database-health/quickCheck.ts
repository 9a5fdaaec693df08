// The start-up check of notes.db: the engine's quick check reads every page of the file and
// answers the single row "ok" when the structure is whole.

import type { PlatformAdapter } from '../../platform/adapter/types';
import { engineFailureKind } from './engineFailure';

/** What the check found: nothing when the database is whole. */
export async function databaseProblems(adapter: PlatformAdapter): Promise<string[]> {
  let rows;
  try {
    rows = await adapter.select('PRAGMA quick_check');
  } catch (err) {
    // A file too damaged to be checked is a finding; any other error is the caller's failure.
    const message = err instanceof Error ? err.message : String(err);
    if (engineFailureKind(message) === 'damaged') return [message];
    throw err;
  }
  const findings = rows.map((row) => String(Object.values(row)[0] ?? ''));
  return findings.length === 1 && findings[0] === 'ok' ? [] : findings;
}

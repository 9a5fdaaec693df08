// The probe files of the crash-logs folder: the name of a new one, which names count as probe
// files, and which older ones go when a recording starts.

import { PROBE_KEEP } from './probeConstants';

export const PROBE_FILE_PATTERN = /^probe-.*\.log$/;

/** "probe-" + ISO 8601 UTC time with every ":" and "." replaced by "-" + ".log". */
export function probeFileName(at: Date): string {
  return `probe-${at.toISOString().replace(/[:.]/g, '-')}.log`;
}

/** The probe files beyond the newest `keep` by name; other files are never touched. */
export function probeFilesToDelete(names: readonly string[], keep: number = PROBE_KEEP): string[] {
  const newestFirst = names.filter((name) => PROBE_FILE_PATTERN.test(name)).sort((a, b) => (a < b ? 1 : a > b ? -1 : 0));
  return newestFirst.slice(keep);
}

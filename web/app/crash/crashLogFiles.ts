// Crash-log files: their names, their content and which of them the rotation deletes.

export const CRASH_LOGS_FOLDER = 'crash-logs';
const CRASH_LOG_KEEP = 7;
const CRASH_LOG_PATTERN = /^crash-.*\.log$/;

/** ISO 8601 UTC with milliseconds, every ":" and "." replaced by "-". */
export function crashLogFileName(at: Date): string {
  return `crash-${at.toISOString().replace(/[:.]/g, '-')}.log`;
}

/** The version, "[{time}] {kind}", the detail, and the ResizeObserver notice line when there were any. */
export function crashLogContent(version: string, at: Date, kind: string, detail: string, resizeObserverNotices: number): string {
  const notice = resizeObserverNotices > 0 ? `ResizeObserver loop notices this session: ${resizeObserverNotices}\n` : '';
  return `${version}\n[${at.toISOString()}] ${kind}\n${detail}\n${notice}`;
}

/** The crash logs beyond the newest `keep` (the largest names); other files are never touched. */
export function crashLogsToDelete(names: readonly string[], keep: number = CRASH_LOG_KEEP): string[] {
  const logs = names.filter((name) => CRASH_LOG_PATTERN.test(name)).sort();
  return logs.slice(0, Math.max(0, logs.length - keep));
}

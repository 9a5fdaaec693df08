import { isTouchDiagOn, touchDiagLog, touchSummary } from '../../feature/desktop';

/** Writes a line to the touch-diagnostics log; the line is built only while the log is on. */
export function touchDiag(line: (summary: string) => string): void {
  if (!isTouchDiagOn()) return;
  void touchDiagLog(line(touchSummary(Date.now())));
}

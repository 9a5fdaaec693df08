import type { ReactNode } from 'react';

/** One row of the chips panel: its label, its chips, and controls at the end. */
export function ChipsRow({ label, children, end, testId }: { label: string; children: ReactNode; end?: ReactNode; testId?: string }) {
  return (
    <div className="filterRow" data-filter-row={testId}>
      <span className="filterRowLabel">{label}</span>
      <div className="filterRowBody">{children}</div>
      {end !== undefined && <div className="filterRowEnd">{end}</div>}
    </div>
  );
}

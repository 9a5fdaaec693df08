import type { WindowKind } from './windowKind';

export interface BootScreenProps {
  windowLabel: string;
  windowKind?: WindowKind;
}

/** What a page shows until the real interface exists: that it loaded, and in which window. */
export function BootScreen({ windowLabel, windowKind }: BootScreenProps) {
  return (
    <main className="boot-screen">
      <h1>Kelpa</h1>
      <dl>
        <dt>Status</dt>
        <dd data-testid="boot-status">loaded</dd>
        <dt>Window</dt>
        <dd data-testid="window-label">{windowLabel}</dd>
        {windowKind !== undefined && (
          <>
            <dt>Kind</dt>
            <dd data-testid="window-kind">{windowKind}</dd>
          </>
        )}
      </dl>
    </main>
  );
}

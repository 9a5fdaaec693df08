export interface BootScreenProps {
  windowLabel: string;
}

/** What the capture page shows until its overlay exists: that it loaded, and in which window. */
export function BootScreen({ windowLabel }: BootScreenProps) {
  return (
    <main className="boot-screen">
      <h1>Kelpa</h1>
      <dl>
        <dt>Status</dt>
        <dd data-testid="boot-status">loaded</dd>
        <dt>Window</dt>
        <dd data-testid="window-label">{windowLabel}</dd>
      </dl>
    </main>
  );
}

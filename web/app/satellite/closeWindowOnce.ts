// Runs a close once; only a failed attempt lets a later call try again.

export function closeWindowOnce(close: () => Promise<void>): () => void {
  let state: 'idle' | 'running' | 'done' = 'idle';
  return () => {
    if (state !== 'idle') return;
    state = 'running';
    close().then(
      () => {
        state = 'done';
      },
      (err: unknown) => {
        state = 'idle';
        console.error('[satellite] closing the window failed', err);
      },
    );
  };
}

// Until the boot has finished, an uncaught error or rejection shows the boot fallback.

import { failureText, isBootFinished, showBootFallbackError } from '../boot/bootFallback';

export function installBootErrorHandlers(win: Window = window): void {
  win.addEventListener(
    'error',
    (event) => {
      // Only events that carry an Error object; resource and notice events are not the boot's.
      if (isBootFinished() || !(event.error instanceof Error)) return;
      showBootFallbackError(event.error.message, win.document);
    },
    true,
  );
  win.addEventListener('unhandledrejection', (event) => {
    if (isBootFinished()) return;
    showBootFallbackError(failureText(event.reason), win.document);
  });
}

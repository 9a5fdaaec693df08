// Where the page runs. Inside the desktop host the host tells each page, before any page script
// runs, its window label and the operating system's name (the OS-information service's answer).

import { isDesktopRuntime } from './host/runtime';

export { isDesktopRuntime } from './host/runtime';

/** "linux", "windows", "macos", "android", ...; "browser" in the browser development mode. */
export function currentPlatform(): string {
  if (!isDesktopRuntime()) return 'browser';
  return window.__KELPA__?.platform ?? 'browser';
}

let android: boolean | undefined;

/** True inside the desktop host on Android; computed once, false on any error. */
export function isAndroid(): boolean {
  if (android === undefined) {
    try {
      android = isDesktopRuntime() && (currentPlatform() as string) === 'android';
    } catch {
      android = false;
    }
  }
  return android;
}

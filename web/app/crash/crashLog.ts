// Crash logs: every uncaught error and rejection of a desktop page is written as a file in the
// crash-logs folder, keeping the 7 newest. Nothing of it ever reaches the user.

import { joinPath } from '../../domain/paths';
import type { PlatformAdapter } from '../../platform/adapter';
import { path as hostPath } from '../../platform/host';
import { isDesktopRuntime } from '../../platform/runtime';
import { BUILD_VERSION } from '../entry/buildVersion';
import { crashLogContent, crashLogFileName, crashLogsToDelete, CRASH_LOGS_FOLDER } from './crashLogFiles';
import { describeError } from './describeError';

let crashLogAdapter: PlatformAdapter | null = null;
let resizeObserverNotices = 0;
let installed = false;
/** The time of this page's last crash log: a second one in the same millisecond gets the next one. */
let lastWrittenAt = 0;

export interface CrashLogEnvironment {
  readonly desktop: () => boolean;
  readonly localDataDir: () => Promise<string>;
  readonly now: () => number;
}

const hostEnvironment: CrashLogEnvironment = {
  desktop: isDesktopRuntime,
  localDataDir: () => hostPath.resolveDirectory('AppLocalData'),
  now: Date.now,
};

let environment: CrashLogEnvironment = hostEnvironment;

/** For tests: where crash logs go and what time it is. */
export function setCrashLogEnvironment(next: CrashLogEnvironment | null): void {
  environment = next ?? hostEnvironment;
}

/** Writes one crash log (desktop only, after an install); failures are only logged. */
export async function writeCrashLog(kind: string, detail: string): Promise<void> {
  const adapter = crashLogAdapter;
  if (adapter === null || !environment.desktop()) return;
  try {
    const folder = joinPath(await environment.localDataDir(), CRASH_LOGS_FOLDER);
    await adapter.createDirectory(folder, { recursive: true });
    lastWrittenAt = Math.max(environment.now(), lastWrittenAt + 1);
    const at = new Date(lastWrittenAt);
    const content = crashLogContent(BUILD_VERSION, at, kind, detail, resizeObserverNotices);
    await adapter.writeFile(joinPath(folder, crashLogFileName(at)), new TextEncoder().encode(content));
    for (const name of crashLogsToDelete(await adapter.listDirectory(folder))) {
      const file = joinPath(folder, name);
      try {
        await adapter.deleteFile(file);
      } catch (err) {
        console.error(`[crash-log] rotation — failed to delete ${file}`, err);
      }
    }
  } catch (err) {
    console.error('[crash-log] write failed', err);
  }
}

function isResizeObserverNotice(event: ErrorEvent): boolean {
  if (event.error !== undefined && event.error !== null) return false;
  const message = event.message ?? '';
  return (
    message.startsWith('ResizeObserver loop completed with undelivered notifications') ||
    message.startsWith('ResizeObserver loop limit exceeded')
  );
}

function errorEventDetail(event: ErrorEvent): string {
  if (event.error !== undefined && event.error !== null) return describeError(event.error);
  const message = event.message === '' || event.message === undefined ? '<no message>' : event.message;
  const file = event.filename === '' || event.filename === undefined ? '<unknown>' : event.filename;
  return `ErrorEvent (no error object): ${message}\n  at ${file}:${event.lineno}:${event.colno}`;
}

/** Keeps the adapter (a later call replaces it); the first call of the page adds the two listeners. */
export function installCrashLogHandlers(adapter: PlatformAdapter, win: Window = window): void {
  crashLogAdapter = adapter;
  if (installed) return;
  installed = true;
  win.addEventListener('error', (event) => {
    try {
      if (isResizeObserverNotice(event)) {
        resizeObserverNotices += 1;
        return;
      }
      void writeCrashLog('error', errorEventDetail(event));
    } catch (err) {
      console.error('[crash-log] handler failed', err);
    }
  });
  win.addEventListener('unhandledrejection', (event) => {
    try {
      void writeCrashLog('unhandledrejection', describeError(event.reason));
    } catch (err) {
      console.error('[crash-log] handler failed', err);
    }
  });
}

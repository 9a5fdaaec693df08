// What the host tells a page about itself. The host injects `window.__KELPA__` into the main world
// of its own documents before any page script runs; a plain browser never has it.

export interface DesktopRuntimeInfo {
  readonly windowLabel: string;
  readonly platform: 'linux';
}

declare global {
  interface Window {
    __KELPA__?: DesktopRuntimeInfo;
  }
}

function runtimeInfo(): DesktopRuntimeInfo | undefined {
  if (typeof window === 'undefined') return undefined;
  return window.__KELPA__ ?? undefined;
}

/** True when the page runs inside the desktop host, false in a plain browser. */
export function isDesktopRuntime(): boolean {
  return runtimeInfo() !== undefined;
}

/** The label of the window this page runs in, or null outside the desktop host. */
export function currentWindowLabel(): string | null {
  return runtimeInfo()?.windowLabel ?? null;
}

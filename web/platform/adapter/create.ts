import { isDesktopRuntime } from '../host/runtime';
import { pageTransport } from '../host/transport';
import { DesktopPlatformAdapter } from './desktop';
import { SqlJsPlatformAdapter } from './sqlJs';
import type { PlatformAdapter } from './types';

/** A new adapter for this page: the desktop one inside the host, else the development one. */
export function createPlatformAdapter(): PlatformAdapter {
  return isDesktopRuntime() ? new DesktopPlatformAdapter(pageTransport) : new SqlJsPlatformAdapter();
}

let pageOwn: PlatformAdapter | null = null;

/**
 * The adapter of the page's boot, made once: the page's entry starts its database load while the
 * boot's code is still being read, and the boot goes on with that same load (the first load's
 * outcome, a failure too, is the one the page reports).
 */
export function pageAdapter(): PlatformAdapter {
  pageOwn ??= createPlatformAdapter();
  return pageOwn;
}

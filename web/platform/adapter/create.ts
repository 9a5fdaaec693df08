import { isDesktopRuntime } from '../host/runtime';
import { pageTransport } from '../host/transport';
import { DesktopPlatformAdapter } from './desktop';
import { SqlJsPlatformAdapter } from './sqlJs';
import type { PlatformAdapter } from './types';

/** A new adapter for this page: the desktop one inside the host, else the development one. */
export function createPlatformAdapter(): PlatformAdapter {
  return isDesktopRuntime() ? new DesktopPlatformAdapter(pageTransport) : new SqlJsPlatformAdapter();
}

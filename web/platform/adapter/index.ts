export type { CaptureResult, PlatformAdapter } from './types';
export { createPlatformAdapter, pageAdapter } from './create';
export { PlatformAdapterProvider, usePlatformAdapter } from './context';
export { DesktopPlatformAdapter } from './desktop';

export type { CaptureResult, PlatformAdapter } from './types';
export { createPlatformAdapter } from './create';
export { PlatformAdapterProvider, usePlatformAdapter } from './context';
export { DesktopPlatformAdapter } from './desktop';

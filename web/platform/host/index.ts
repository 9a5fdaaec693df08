// The page-side client of the desktop host: runtime detection, commands and events.
export { currentWindowLabel, isDesktopRuntime } from './runtime';
export type { DesktopRuntimeInfo } from './runtime';
export { BROWSER_MODE_MESSAGE, HostError, invoke } from './ipc';
export type { CommandArgs } from './ipc';
export { emit, emitTo, listen } from './event';
export type { EventHandler, Unlisten } from './event';
